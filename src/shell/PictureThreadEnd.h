#pragma once

class QQmlEngine;

namespace tarvo {

// Qt Quick loads an engine's pictures (every one from the network, every asynchronous one) on a
// thread the engine owns, started with the first such picture and ended by the engine's
// destructor. Qt 6.4 ends it by dropping the pictures not started yet and deleting a helper
// object of the thread's later, that is by posting to the thread and then waking the thread's
// event dispatcher, two steps apart. A thread already awake (the destructor posts to it just
// before) can take that post, end and destroy its dispatcher before the wake-up reaches it: the
// process then crashes in QEventDispatcherGlib::wakeUp while the engine goes, rarely, and more
// often on a busy machine. The kit's pictures are what start that thread, so the kit mends it.
namespace PictureThreadEnd {

// From now on, the helper of the engine's picture thread leaves that thread as it starts, for a
// thread of the kit's that runs while the application does: the destructor's post and wake-up
// then go there. Its deletion has the picture thread finish the picture it is loading and what
// it was asked before, and then QThread::quit() wakes the thread under the lock that the thread
// takes before it destroys its dispatcher. The engine's destructor still drops the pictures not
// started yet, and waits for the one being loaded only. An engine deleted after the application
// has its thread ended before its destructor runs, once the thread has loaded what it was asked.
void watch(QQmlEngine &engine);

} // namespace PictureThreadEnd

} // namespace tarvo
