pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvo

// The direct booking journey: it starts at the search panel.
SearchPanelScreen {
}
