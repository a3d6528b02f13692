#pragma once

#include <QByteArray>

namespace tarvo::test {

// The search panel as a host shows it: the first page of a StackView, on screen while on top.
inline const QByteArray searchPanelInStack = R"(
import QtQuick
import QtQuick.Controls
import Tarvo

StackView {
    id: stack
    initialItem: SearchPanelScreen {
        objectName: "panel"
        stack: stack
        onScreen: StackView.status === StackView.Active
    }
}
)";

} // namespace tarvo::test
