#pragma once

#include "QuickHarness.h"

#include "shell/JourneyEnvironment.h"

#include <QByteArray>
#include <QQuickItem>

namespace tarvo::test {

// The journey as a host shows it: the navigator with its search panel as the first page of a
// StackView, on screen while on top.
inline const QByteArray searchPanelInStack = R"(
import QtQuick
import QtQuick.Controls
import Tarvo

StackView {
    id: stack
    initialItem: JourneyNavigator {
        objectName: "navigator"
        stack: stack
        isOnScreen: StackView.status === StackView.Active
    }
}
)";

// The journey in the host shape the README shows: a TarvoView as the first page of the host's
// StackView, which the host moves as it likes.
inline const QByteArray tarvoViewInStack = R"(
import QtQuick
import QtQuick.Controls
import Tarvo

StackView {
    initialItem: TarvoView { objectName: "kit"; ptid: "host-moves" }
}
)";

// The view models the navigator hands from screen to screen.
inline JourneyEnvironment *journeyEnvironment(QuickHarness &harness)
{
    QQuickItem *navigator =
        QuickHarness::findItem(harness.window().contentItem(), QStringLiteral("navigator"));
    return navigator ? navigator->property("environment").value<JourneyEnvironment *>() : nullptr;
}

} // namespace tarvo::test
