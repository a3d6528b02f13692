/*
 * Checks how mapToLoadingState turns an asynchronous stream of string lists into a stream of
 * loading states. Each test passes its lists to run, which feeds them through a timer-paced
 * generator and the mapping, gathers the states with collect and returns them as one list. The
 * tests then compare kinds, values and the stored exception by position.
 */
#include "CollectionLoadingState.h"

#include <QCoroTimer>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace std::chrono_literals;
using tarvo::shimmer::CollectionLoadingState;
using tarvo::shimmer::mapToLoadingState;

using Names = QStringList;
using State = CollectionLoadingState<Names>;

namespace {

// An upstream that yields its lists with a pause in between and can fail after them.
QCoro::AsyncGenerator<Names> upstream(QList<Names> lists, bool failAtEnd, bool *resumedAfter)
{
    for (Names list : lists) {
        QTimer timer;
        timer.start(1ms);
        // Suspending here hands control back to the event loop, so each list reaches the mapping
        // asynchronously rather than in one synchronous run.
        co_await qCoro(timer).waitForTimeout();
        co_yield list;
    }
    if (failAtEnd)
        throw std::runtime_error("offline");
    if (resumedAfter)
        *resumedAfter = true;
}

// Takes the generator by value, so the coroutine's own frame keeps it alive across suspensions.
QCoro::Task<QList<State>> collect(QCoro::AsyncGenerator<State> states)
{
    QList<State> out;
    QCORO_FOREACH(const State &state, states)
    {
        out.append(state);
    }
    co_return out;
}

QList<State> run(QList<Names> lists, bool failAtEnd)
{
    QList<State> result;
    bool done = false;
    collect(mapToLoadingState(upstream(std::move(lists), failAtEnd, nullptr), Names{"sample"}))
        .then([&](QList<State> states) {
            result = std::move(states);
            done = true;
        });
    // qWaitFor processes events while it waits, which lets the upstream's timers fire. On a
    // timeout the result is still empty, so the callers' size checks fail.
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        qWarning("the stream did not finish");
    return result;
}

} // namespace

class TestLoadingState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadingComesFirstThenEachList()
    {
        // Three lists give four states: one loading state, then one per list, with the empty list
        // in the middle arriving as kind empty.
        const QList<State> states = run({{"a", "b"}, {}, {"c"}}, false);
        QCOMPARE(states.size(), 4);
        QCOMPARE(states[0].kind, State::Kind::loading);
        QCOMPARE(states[0].value, Names{"sample"});
        QCOMPARE(states[1].kind, State::Kind::loaded);
        QCOMPARE(states[1].value, (Names{"a", "b"}));
        QCOMPARE(states[2].kind, State::Kind::empty);
        QCOMPARE(states[3].kind, State::Kind::loaded);
        QCOMPARE(states[3].value, Names{"c"});
    }

    void emptyUpstreamGivesOnlyLoading()
    {
        const QList<State> states = run({}, false);
        QCOMPARE(states.size(), 1);
        QCOMPARE(states[0].kind, State::Kind::loading);
    }

    // A failure becomes exactly one error state, after the values before it, and ends the
    // stream without failing it.
    void failureBecomesOneErrorAndEnds()
    {
        const QList<State> states = run({{"a"}}, true);
        QCOMPARE(states.size(), 3);
        QCOMPARE(states[1].kind, State::Kind::loaded);
        QCOMPARE(states[2].kind, State::Kind::error);
        QVERIFY(states[2].failure);
        // Rethrowing shows that the state carries the original exception, with its type and text.
        try {
            std::rethrow_exception(states[2].failure);
        } catch (const std::runtime_error &e) {
            QCOMPARE(QByteArray(e.what()), QByteArray("offline"));
        }
    }
};

QTEST_GUILESS_MAIN(TestLoadingState)
#include "tst_loadingstate.moc"
