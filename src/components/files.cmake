# The shared UI kit: controls and views the screens are built from and the document viewers.
# The loading placeholders (shimmer/) are a module of their own, which the kit does not use.
target_sources(tarvo PRIVATE
    components/Corners.h
    components/DocumentAddress.cpp components/DocumentAddress.h
    components/Hyphenation.cpp components/Hyphenation.h
    components/KeyHold.cpp components/KeyHold.h
    components/MapProjection.cpp components/MapProjection.h
    components/PdfDocumentLoader.cpp components/PdfDocumentLoader.h
    components/PdfPageItem.cpp components/PdfPageItem.h
    components/PriceFormatter.cpp components/PriceFormatter.h
    components/RoundedCornerClip.cpp components/RoundedCornerClip.h
    components/ShadowView.cpp components/ShadowView.h
    components/SheetArea.cpp components/SheetArea.h
    components/SymbolIcons.cpp components/SymbolIcons.h
    components/TileCache.cpp components/TileCache.h
    components/TileMapItem.cpp components/TileMapItem.h
    components/WebDocumentRequest.cpp components/WebDocumentRequest.h
)
target_include_directories(tarvo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/components)
# Only the map reads the tile address, so only it is rebuilt when the address changes.
set_source_files_properties(components/TileMapItem.cpp PROPERTIES
    COMPILE_DEFINITIONS "TARVO_MAP_TILE_URL=\"${TARVO_MAP_TILE_URL}\"")

qt_target_qml_sources(tarvo
    QML_FILES
        components/BottomSheetView.qml
        components/ButtonBase.qml
        components/DeferredObject.qml
        components/EdgeScrollIndicator.qml
        components/FailureMessage.qml
        components/KeyFocusRing.qml
        components/FocusRing.qml
        components/HyphenableText.qml
        components/Icon.qml
        components/IconButton.qml
        components/LabelInputView.qml
        components/MirroredImageModifier.qml
        components/OutlinedButton.qml
        components/PlaceholderRedaction.qml
        components/PdfDocumentView.qml
        components/PressableFieldView.qml
        components/PriceText.qml
        components/PrimaryButton.qml
        components/RadioButtonView.qml
        components/RoundedCorner.qml
        components/ScrollToFocus.qml
        components/ScreenHeader.qml
        components/SearchBarView.qml
        components/SelectorView.qml
        components/TextFieldView.qml
        components/TileMapView.qml
        components/ToggleView.qml
        components/PlatformWebView.qml
        components/WebView.qml
        components/WordMetrics.qml
)

# The icon font ships inside the kit, copied from the Debian package at build time.
set(TARVO_ICON_FONT
    /usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf)
if(EXISTS ${TARVO_ICON_FONT})
    set_source_files_properties(${TARVO_ICON_FONT} PROPERTIES
        QT_RESOURCE_ALIAS materialdesignicons-webfont.ttf)
    # Uncompressed, so that starting does not unpack it before its renamed copy is made.
    qt_add_resources(tarvo "tarvo_icon_font" PREFIX "/Tarvo/fonts" FILES ${TARVO_ICON_FONT}
        OPTIONS --no-compress)
else()
    message(WARNING "fonts-materialdesignicons-webfont is missing: the kit's icons stay blank")
endif()
