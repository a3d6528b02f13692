pragma Singleton
import QtQuick
import Tarvo

// Spacing, radii, semantic colours and type of the kit's screens. Colours and pixel constants
// live here, not in the screens.
QtObject {
    // The journey mirrors by itself when the application runs right to left; the host sets no
    // LayoutMirroring.
    readonly property bool rightToLeft: Application.layoutDirection === Qt.RightToLeft

    // The journey's tint: the host's brand colour.
    readonly property color tint: BrandColor.primary

    readonly property color text: "black"
    // The system gray, for symbols, outlines and fills drawn in gray.
    readonly property color systemGray: "#8e8e93"
    // Gray text below the large sizes: the system gray reads at only 3.3:1 on white, short of
    // the 4.5:1 that such text needs; this grey reads at 5.3:1.
    readonly property color secondaryText: "#6b6b70"
    readonly property color placeholderText: "#8e8e93"
    // The label of a choice that no offer left can meet.
    readonly property color unavailableText: Qt.rgba(0.56, 0.56, 0.58, 0.4)
    readonly property color separator: "#d1d1d6"
    readonly property color fieldBorder: "#8e8e93"
    readonly property color background: "white"
    readonly property color groupedBackground: "#f2f2f7"
    readonly property color error: "#d70015"
    // The green of a booking made and paid at the desk.
    readonly property color confirmed: "#248a3d"
    readonly property color textOnTint: "white"
    readonly property color dimmer: Qt.rgba(0, 0, 0, 0.4)
    // The shadows of the button panels that rest on a sheet's lower edge (gray at 70 %), and of
    // the price slider's knobs.
    readonly property color panelShadow: Qt.rgba(142 / 255, 142 / 255, 147 / 255, 0.7)
    readonly property color knobShadow: Qt.rgba(0, 0, 0, 0.2)
    readonly property color shimmerBase: "#e5e5ea"
    readonly property color shimmerHighlight: "#f5f5f7"

    readonly property int spacingXS: 4
    readonly property int spacingS: 8
    readonly property int spacingM: 12
    readonly property int spacingL: 16
    readonly property int spacingXL: 24

    readonly property int radiusS: 4
    readonly property int radiusM: 8
    readonly property int radiusL: 16

    // The filters sheet's "cars available" line wraps within this width, beside its button.
    readonly property int filteredCountWidth: 100

    // The font of a styled text: the stored family, the style's base size (or an explicit
    // size) scaled once by the text-scale factor, and a weight. Reading the two properties
    // keeps a binding that calls this live when either changes.
    function font(textStyle, weight, size) {
        const family = TarvoFont.familyName
        const scale = TarvoFont.textScale
        return TarvoFont.font(textStyle, weight === undefined ? Font.Normal : weight,
                              size === undefined ? -1 : size)
    }

    // The font of text that sets no style of its own: the family at 16, regular.
    function defaultFont() {
        return font(TarvoFont.Body, Font.Normal, 16)
    }
}
