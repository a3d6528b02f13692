pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A consent sentence beside its box. The sentence arrives as styled text built by the
// checkout, every run escaped, its links the four in-kit addresses; a tapped link goes back to
// the checkout and is never opened outside the kit.
Text {
    id: root

    required property CheckoutViewModel checkout
    required property string sentence
    // The sentence as read aloud: its words without the markup.
    readonly property string plainSentence: root.sentence.replace(/<[^>]*>/g, "")
        .replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, "\"").replace(/&amp;/g, "&")

    text: root.sentence
    textFormat: Text.StyledText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    lineHeight: 1.2
    font: TarvoTheme.font(TarvoFont.Body, Font.Normal)
    color: TarvoTheme.text
    linkColor: TarvoTheme.tint
    Accessible.name: root.plainSentence
    onLinkActivated: link => root.checkout.openConsentLink(link)

    // A pointing hand over the links; taps still reach the text.
    HoverHandler {
        cursorShape: root.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
