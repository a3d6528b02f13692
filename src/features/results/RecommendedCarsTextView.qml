pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// "Read more about how we recommend cars.": the second part bold in the tint, like a link,
// though only the box around it reacts to a tap.
Text {
    id: root

    readonly property string leadText: Localized.tr("sortDisclosureText", "Read more about ")
    readonly property string linkText: Localized.tr("sortDisclosureLinkText", "how we recommend cars.")

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    // Both parts are the kit's own texts, escaped before they are marked up.
    text: root.escaped(root.leadText) + "<b><font color=\"" + TarvoTheme.tint + "\">"
          + root.escaped(root.linkText) + "</font></b>"
    textFormat: Text.StyledText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    font: TarvoTheme.font(TarvoFont.Footnote, Font.Normal)
    color: TarvoTheme.text
}
