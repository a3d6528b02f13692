# Files of this area: target_sources(tarvo ...) and qt_target_qml_sources(tarvo ...).
