pragma ComponentBehavior: Bound
import QtQuick
import Tarvo.Shimmer

// Shimmers over any content: put the content in it (it goes in `contentItem`) and give it a
// configuration; `ShimmerConfiguration {}` is the standard look.
//     ShimmerModifier { configuration: ShimmerConfiguration {}; Column { ... } }
ShimmeringView {
}
