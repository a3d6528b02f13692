# The kit's own translations of its "Localizable" table, loaded from :/Tarvo/i18n.
qt_add_lrelease(tarvo
    TS_FILES resources/i18n/tarvo_de.ts
    QM_FILES_OUTPUT_VARIABLE tarvo_qm_files
)
qt_add_resources(tarvo tarvo_translations
    PREFIX /Tarvo/i18n
    BASE ${CMAKE_CURRENT_BINARY_DIR}
    FILES ${tarvo_qm_files}
)

target_sources(tarvo PRIVATE
    resources/KitTexts.cpp resources/KitTexts.h
)
