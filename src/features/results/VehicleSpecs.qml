pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The feature chips of a car: doors, seats, mileage (when known), transmission, fuel (when known).
// A layout rather than a Column, so that right to left the chips line up at the right.
ColumnLayout {
    id: root

    required property vehicle vehicle
    property bool redacted: false

    spacing: TarvoTheme.spacingS

    CarDetailsItem {
        redacted: root.redacted
        objectName: "doorsChip"
        icon: "car.top.door.front.left.open"
        text: ResultsDisplay.doorsLabel(root.vehicle)
    }
    CarDetailsItem {
        redacted: root.redacted
        objectName: "seatsChip"
        icon: "person.fill"
        text: ResultsDisplay.seatsLabel(root.vehicle)
    }
    CarDetailsItem {
        redacted: root.redacted
        objectName: "mileageChip"
        visible: root.vehicle.hasMileage
        icon: "gauge.high"
        text: root.vehicle.mileage
    }
    CarDetailsItem {
        redacted: root.redacted
        objectName: "transmissionChip"
        icon: "engine.combustion.fill"
        text: ResultsDisplay.transmissionLabel(root.vehicle)
    }
    CarDetailsItem {
        redacted: root.redacted
        objectName: "fuelChip"
        visible: ResultsDisplay.hasFuelType(root.vehicle)
        icon: "fuelpump.fill"
        text: root.vehicle.fuelType
    }
}
