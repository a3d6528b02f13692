pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The metrics of a font that a layout measures a text's words in: the width of its widest word
// is the least width at which the text wraps at its white space alone, breaking none of its
// words. Its words are those the hyphenation takes (Hyphenation::words() says what they are).
FontMetrics {
    id: root

    // The width of the widest of `text`'s words.
    function widestWord(text: string): real {
        // Its font read here, the width follows a change of text size.
        if (root.font.pixelSize <= 0)
            return 0
        return Hyphenation.widestWord(text, root.font)
    }
}
