pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tarvo

// Asks for the confirmation of a booking made that has not been on screen, whenever the screen
// holding this is on top of its stack and the stack is still. A push that does not come leaves
// it owed, and the next change of either asks again: an answer that comes while the host takes
// a screen off, or while the confirmation is being built, is never left unseen.
//     readonly property int stackStatus: StackView.status   // on the screen itself
//     OwedConfirmation { checkout: …; stackStatus: root.stackStatus; stack: …; onDue: … }
QtObject {
    id: root

    required property CheckoutViewModel checkout
    // The screen's own StackView.status and StackView.view, bound from properties of the
    // screen: read through another object, the compiled bindings see no attached object.
    required property int stackStatus
    required property T.StackView stack

    signal due

    readonly property bool owed: root.checkout !== null && root.checkout.confirmationOwed

    function ask() {
        if (root.owed && root.stackStatus === StackView.Active && root.stack && !root.stack.busy)
            root.due()
    }

    onOwedChanged: root.ask()
    onStackStatusChanged: root.ask()

    readonly property Connections stackWatch: Connections {
        target: root.stack
        function onBusyChanged() { root.ask() }
    }
}
