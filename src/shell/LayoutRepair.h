#pragma once

class QQmlEngine;
class QQuickItem;

namespace tarvo {

// Qt Quick Layouts (6.4) can leave a layout marked as changed with no arrangement to come. From
// then on it ignores its items, and its part of the screen stays drawn as it was: rows over one
// another, a button over the text below it. Two ways in are known:
// - a nested layout is changed again by its own arrangement while the layouts around it are
//   completing, as a wrapping text or a picture that takes its height can do;
// - a top-level layout is changed again by its own arrangement three times running, which Qt
//   reports as a polish loop and then stops arranging it. Nested layouts whose rows settle
//   over a few passes, one pass waiting for another, can meet this.
// Arranging such a layout again brings it back; one that was still settling may take a few
// tries.
namespace LayoutRepair {

// Arranges every layout under `root` again, the innermost first, so that each takes its items
// as they are now: for a screen just built, before it is shown.
void settle(QQuickItem *root);

// From now on, when the engine reports a layout of the kit's that Qt stopped arranging, has every
// top-level layout of the kit's in the engine's windows arranged again on a later turn of the
// event loop. The kit's layouts are those its own QML files declare: its view, its screens on
// the host's stack and its sheets. The host's layouts are left as Qt leaves them, reports and
// all: one that loops is stopped by Qt once, as it would be without the kit. Reports that follow
// each repair, as from a layout that loops on every pass, are answered a few times, then at
// growing intervals of up to 16 s.
void watch(QQmlEngine &engine);

} // namespace LayoutRepair

} // namespace tarvo
