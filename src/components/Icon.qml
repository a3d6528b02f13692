pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A symbol drawn by name ("xmark", "chevron.down", …) from the kit's icon font. An unknown name
// draws nothing. With `mirrored`, the symbol flips in right-to-left layouts.
Text {
    id: root

    property string name
    property real size: 17
    property bool mirrored: false

    text: root.name.length > 0 ? SymbolIcons.glyph(root.name) : ""
    textFormat: Text.PlainText
    font.family: SymbolIcons.fontFamily
    font.pixelSize: root.size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: root.text.length > 0 ? root.size : 0
    height: root.size
    visible: root.text.length > 0
    transform: MirroredImageModifier {
        target: root.mirrored ? root : null
    }
}
