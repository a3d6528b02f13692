#pragma once

class QQmlEngine;

namespace tarvo {

// Qt Quick loads an engine's pictures (every one from the network, every asynchronous one) on a
// thread the engine owns, started with the first such picture and ended by the engine's
// destructor. Qt 6.4 ends it by deleting a helper object of the thread's later, that is by
// posting to the thread and then waking the thread's event dispatcher, two steps apart. A thread
// already awake (the destructor posts to it just before) can take that post, end and destroy its
// dispatcher before the wake-up reaches it: the process then crashes in
// QEventDispatcherGlib::wakeUp while the engine goes, rarely, and more often on a busy machine.
// The kit's pictures are what start that thread, so the kit ends it first.
namespace PictureThreadEnd {

// From now on, the engine's picture thread is ended before the engine deletes it: QThread::quit()
// wakes the thread under the lock that the thread takes before it destroys its dispatcher, and
// the engine's destructor then finds the thread ended and wakes nothing. Qt's helper object,
// deleted later on a thread that no longer runs, is deleted once the thread object has gone.
void watch(QQmlEngine &engine);

} // namespace PictureThreadEnd

} // namespace tarvo
