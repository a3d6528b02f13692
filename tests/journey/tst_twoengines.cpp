// Two TarvoViews, each in a QML engine of its own, showing the same cars and so the same pictures:
// the host closes one window (or one tab) and its engine while the pictures are on their way, and
// the other view goes on, leaves its results and goes in its turn, round after round. Qt Quick
// keeps one picture cache for the whole process; the engine that goes must free nothing that the
// other's pictures still use, and the other's pictures must still arrive. A QApplication runs it,
// as in a widgets host.

#include "JourneyDriver.h"

#include "models/availability/SearchCriteria.h"

#include <QQuickItem>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;
using test::Journey;
using test::kQmlMessage;
using test::Shell;

namespace {

int picturesAsked(const test::StandinFixture &standin)
{
    int count = 0;
    for (const auto &request : standin.server.requests())
        count += request.path.contains(u"/images/vehicles/"_s) ? 1 : 0;
    return count;
}

// Every car picture of the results that stand in the window has arrived.
bool carPicturesShown(Journey &journey)
{
    const QList<QQuickItem *> cards =
        test::QuickHarness::findAll(journey.harness.window().contentItem(), u"carPicture"_s);
    if (cards.isEmpty())
        return false;
    for (QQuickItem *slot : cards) {
        auto *image = test::QuickHarness::findItem(slot, u"image"_s);
        // 1: Image.Ready.
        if (!image || image->property("status").toInt() != 1)
            return false;
    }
    return true;
}

// Brings the journey's window to the front, or its tab on show, for the traveller to work in.
bool inFront(Journey &journey)
{
    if (journey.harness.quickWidget())
        return journey.harness.showAndSettle();
    journey.harness.window().show();
    journey.harness.window().requestActivate();
    return QTest::qWaitForWindowActive(&journey.harness.window());
}

} // namespace

class TestTwoEngines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { test::searchFromTheNextWeek(QDate(2027, 9, 6)); }
    void cleanupTestCase() { SearchCriteria::setClock({}); }

    void anEngineClosedWhilePicturesLoad_data()
    {
        QTest::addColumn<Shell>("shell");
        QTest::newRow("two windows") << Shell::quickWindow;
        QTest::newRow("two tabs") << Shell::quickWidgetInTab;
    }

    void anEngineClosedWhilePicturesLoad()
    {
        QFETCH(Shell, shell);
        QTest::failOnWarning(kQmlMessage);
        test::StandinFixture standin;
        for (int round = 1; round <= 3; ++round) {
            auto closed = std::make_unique<Journey>(&standin, QSize(390, 844), shell);
            auto kept = std::make_unique<Journey>(&standin, QSize(390, 844), shell);
            QVERIFY(closed->open());
            QVERIFY(kept->open());
            QVERIFY(inFront(*closed) && closed->pickDublinAirport());
            QVERIFY(inFront(*kept) && kept->pickDublinAirport());

            // Both search. The view that goes gets its offers first, and its pictures are held
            // on their way; then the other gets its offers, and its cards show the same
            // pictures, which Qt Quick would have them share.
            const int searched = closed->arrived(u"/avail"_s);
            const int pictures = picturesAsked(standin);
            standin.server.holdAnswers();
            QVERIFY(closed->harness.tap(u"searchButton"_s));
            QTRY_COMPARE_WITH_TIMEOUT(closed->arrived(u"/avail"_s), searched + 1, 20'000);
            QVERIFY(inFront(*kept));
            QVERIFY(kept->harness.tap(u"searchButton"_s));
            QTRY_COMPARE_WITH_TIMEOUT(closed->arrived(u"/avail"_s), searched + 2, 20'000);
            standin.server.releaseOldestAnswer();
            QVERIFY(closed->settled(2));
            QVERIFY(closed->waitForItem(u"carCard_0"_s));
            QTRY_VERIFY_WITH_TIMEOUT(picturesAsked(standin) > pictures, 20'000);
            standin.server.releaseOldestAnswer();
            QVERIFY(kept->settled(2));
            QVERIFY(kept->waitForItem(u"carCard_0"_s));
            QVERIFY(kept->harness.waitFor(u"carPicture"_s));

            // The host closes one, its engine with it, while the pictures are on their way.
            closed.reset();
            standin.server.holdAnswers(false);
            standin.server.releaseAnswers();

            // The other still gets its pictures, then leaves its results and goes.
            QVERIFY2(QTest::qWaitFor([&] { return carPicturesShown(*kept); }, 20'000),
                     qPrintable(u"round %1"_s.arg(round)));
            QVERIFY(kept->harness.waitUntilStill());
            if (round == 1) {
                static const QRegularExpression notAWord(u"[^A-Za-z0-9]+"_s);
                kept->harness.screenshot(
                    u"two_engines_kept_"_s
                    + QString::fromLatin1(QTest::currentDataTag()).replace(notAWord, u"_"_s));
            }
            QVERIFY(kept->popTo(1));
            kept.reset();
        }
    }
};

QTEST_MAIN(TestTwoEngines)
#include "tst_twoengines.moc"
