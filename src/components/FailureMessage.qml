pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// What could not be had, said where it would have shown: plain text in the error colour,
// wrapped, from the leading edge.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    // Set, so that a right-to-left layout mirrors it.
    horizontalAlignment: Text.AlignLeft
    font: TarvoTheme.defaultFont()
    color: TarvoTheme.error
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
