pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// Text whose words of at least `minimumWordLength` characters get soft hyphens at the locale's
// hyphenation points, so a long word can break across lines with a hyphen. Set `sourceText`;
// `text` is what is shown. Always plain text. With `onlyWordsTooWide`, only a word wider than
// the text's width gets them: the others wrap at the spaces, as in a plain wrapped text.
Text {
    id: root

    property string sourceText
    property int minimumWordLength: 0
    property bool onlyWordsTooWide: false
    // The words break as the language the kit's texts are in has them break.
    property var locale: Localized.language // qmllint disable type

    // Worked out again once the patterns it waited for have been read.
    text: root.onlyWordsTooWide
          ? Hyphenation.hyphenatedToFit(root.sourceText, root.font, root.width, root.locale,
                                        root.Window.window)
          : Hyphenation.hyphenated(root.sourceText, root.minimumWordLength, root.locale,
                                   root.Window.window)
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    // Heard without the soft hyphens, which a reader may spell out.
    Accessible.name: root.sourceText
}
