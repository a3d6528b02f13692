pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// Text whose words of at least `minimumWordLength` characters get soft hyphens at the locale's
// hyphenation points, so a long word can break across lines with a hyphen. Set `sourceText`;
// `text` is what is shown. Always plain text.
Text {
    id: root

    property string sourceText
    property int minimumWordLength: 0
    property var locale: Qt.locale()

    text: Hyphenation.hyphenated(root.sourceText, root.minimumWordLength, root.locale)
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
}
