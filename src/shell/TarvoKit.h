#pragma once

class QNetworkAccessManager;
class QQmlEngine;

namespace tarvo {

// What a host calls to use the kit.
namespace TarvoKit {

// Before the application object exists: lets the document viewers' web and PDF backends share
// GL resources with the scene graph. The web engine itself loads with the first web document.
void initialize();

// Once per QML engine that shows a TarvoView: makes the "Tarvo" module importable and, unless
// the engine has a network access manager factory already, has the engine load pictures
// through the kit's access manager (see below). From then on the kit notes whether the
// traveller last used keys or a pointer, so that its sheets give the focus back to the control
// that opened them; it looks at the application's input events and changes none. And when Qt
// reports a layout of the kit's that it stopped arranging (a "polish loop"), the kit has its
// own layouts arranged again; the host's layouts and their reports it leaves as they are (see
// LayoutRepair.h). The texts on the engine's screens follow a change of language: of the
// default locale, seen at the kit's next text, or of the kit's own (see Localized), and the
// host's own texts in the kit follow the translators the host installs or removes; words
// break as the kit's language breaks them. The names of days and months, and the calendar's
// first day of the week, follow the default locale.
// The thread on which Qt Quick loads the engine's pictures is kept clear of a crash of Qt 6.4's
// as the engine goes (see PictureThreadEnd.h): for that the kit notes the objects the
// application moves to other threads, moves one of Qt Quick's own, made for that thread, to a
// thread of the kit's, and moves none of the host's. Deleting the engine ends its pictures as Qt
// Quick ends them: it drops those not started yet, gives up those on their way from the network
// and waits for one the thread is reading at that moment. Where the engine loads its pictures
// through the kit, one given up is cancelled as Qt Quick sees it, while the kit's own transfer
// of it runs on to its end, within a picture's deadline and size cap, and what that brings
// reaches no view. Qt Quick keeps one picture cache for the whole process, and Qt 6.4 frees a
// cancelled load that another engine's views may share: each engine's views load the kit's
// pictures under addresses of that engine's own (see PictureAddresses), so that an engine's end
// touches no other's. A host's own pictures, shown by two engines at once, share loads as Qt
// Quick has them share.
void registerWith(QQmlEngine &engine);

// Hands the kit the host's own access manager, with its proxy, cookies and cache, for
// everything the kit loads: the booking service's requests, documents and the pictures of the
// views. The kit sets its own redirect policy, size caps and deadlines on each request it
// makes, whatever the manager's defaults. The manager must live on the GUI thread; the kit does
// not own it. Without one, or once it is destroyed, the kit uses an access manager of its own;
// requests running on a manager that is destroyed end with an error.
void setNetworkAccessManager(QNetworkAccessManager *manager);
QNetworkAccessManager *networkAccessManager();

// One for each TarvoView alive. When the last goes, the host has left the kit, which then lets
// go of what it keeps for views to come: the pictures of its shadows.
class KitUse
{
public:
    KitUse();
    ~KitUse();
    KitUse(const KitUse &) = delete;
    KitUse &operator=(const KitUse &) = delete;
};

} // namespace TarvoKit

} // namespace tarvo
