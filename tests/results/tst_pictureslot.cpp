// The slot that shows a picture from the service: why a picture failed, how that reads in the
// slots' sizes, and that the picture shows once the service answers again.

#include "QuickHarness.h"
#include "ResultsTestData.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"

#include "shell/Localized.h"
#include "shell/TarvoFont.h"
#include "shell/TarvoKit.h"

#include <QAccessible>
#include <QBuffer>
#include <QImage>
#include <QJSValue>
#include <QPointer>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;
using test::QuickHarness;
using test::RawHttpPeer;

namespace {

// Encodes a plain 40 by 24 picture in memory: the buffer writes straight into `bytes`, which has
// to outlive it.
QByteArray png()
{
    QImage image(40, 24, QImage::Format_RGB32);
    image.fill(QColor(0x0b, 0x7a, 0x75));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A whole HTTP answer as raw bytes. The length is counted from the very bytes appended, since a
// wrong Content-Length would make the client cut the picture short or wait for more. "Connection:
// close" keeps the client from sending a later request over the same connection, which matters
// where tests count connections.
QByteArray pngAnswer()
{
    const QByteArray body = png();
    return "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A fresh address per test row: Qt Quick caches pictures by address for the whole process.
QString pictureAddress()
{
    // Counts up before use, so the first address ends in car-1.png and the next in car-2.png. A
    // repeated address could be met from the cache without reaching the peer.
    static int next = 0;
    return u"https://uat-booking.tarvo.test/media/car-%1.png"_s.arg(++next);
}

// The aliases are how the tests reach the items inside. Both slots sit in `list`, which sits in
// the root, so a slot can drop out of view at three levels: itself, the item around it, or the
// whole screen. `second` starts hidden and without an address.
const QByteArray slotPage = R"qml(
import QtQuick
import Tarvo
Rectangle {
    color: "white"
    property alias first: first
    property alias second: second
    property alias list: list
    // An item of the screen around the slots, as a list is.
    Item {
        id: list
        anchors.fill: parent
        RemoteImageSlot { id: first; x: 16; y: 16; width: 200; height: 120 }
        RemoteImageSlot { id: second; x: 16; y: 160; width: 200; height: 120; visible: false }
    }
}
)qml";

// The page of slots, its pictures answered by `peer` through the kit's access manager.
struct SlotPage
{
    // The access manager is handed to the kit before the page is created, so that the slots'
    // requests go to `peer`. If the page cannot be created, `first` stays null, which is why each
    // test checks it before use.
    explicit SlotPage(const RawHttpPeer &peer)
        : host(peer.makeRedirect())
    {
        TarvoKit::setNetworkAccessManager(host.get());
        page = harness.create(slotPage);
        first = page ? page->property("first").value<QQuickItem *>() : nullptr;
    }

    // Declared ahead of `harness`: members are destroyed in reverse order, so the harness goes
    // while the access manager given to the kit still exists.
    std::unique_ptr<standin::LoopbackRedirect> host;
    QuickHarness harness;
    QObject *page = nullptr;
    QQuickItem *first = nullptr;
};

QQuickItem *failureText(QQuickItem *slot)
{
    return slot->findChild<QQuickItem *>(u"imageFailure"_s);
}

// QQuickItem::isVisible() also takes the parents into account, so a failed slot inside a hidden
// item does not count as showing its failure.
bool showsFailure(QQuickItem *slot)
{
    QQuickItem *text = failureText(slot);
    return text && text->isVisible();
}

// Expects the slot to have a child named "image"; the result is the number behind its status, to
// be compared with `ready`.
int imageStatus(QQuickItem *slot)
{
    return slot->findChild<QQuickItem *>(u"image"_s)->property("status").toInt();
}

// A spinner that is visible but standing still does not count, nor does one that runs while
// hidden.
bool showsSpinner(QQuickItem *slot)
{
    auto *spinner = slot->findChild<QQuickItem *>(u"pictureWaiting"_s);
    return spinner && spinner->isVisible() && spinner->property("running").toBool();
}

// The value of Image.Ready in Qt Quick; an image without a source reports Image.Null, which is 0.
constexpr int ready = 1;

} // namespace

// Qt Test runs the private slots as tests, each one once per row of its `_data` partner where it
// has one. initTestCase() runs once before them all, cleanup() after each row.
class TestPictureSlot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useHostFont(); }
    // Runs even when a failed check has left the test early, so the kit does not carry one row's
    // access manager, owned by a local of that test, into the next row.
    void cleanup() { TarvoKit::setNetworkAccessManager(nullptr); }

    // The spinner stands for a picture that has not arrived: while it loads and for as long as
    // there is no address to load from; not once it has loaded or failed, nor under redaction.
    void spinnerUntilThePictureIsThere_data()
    {
        QTest::addColumn<QString>("occasion");
        QTest::addColumn<bool>("spinner");
        QTest::newRow("no address") << u"no address"_s << true;
        QTest::newRow("no address, redacted") << u"redacted"_s << false;
        QTest::newRow("loaded") << u"loaded"_s << false;
        QTest::newRow("failed") << u"failed"_s << false;
        QTest::newRow("address taken away") << u"taken away"_s << true;
    }
    void spinnerUntilThePictureIsThere()
    {
        QFETCH(QString, occasion);
        QFETCH(bool, spinner);
        RawHttpPeer peer(occasion == u"failed"_s ? RawHttpPeer::answer(503, "later") : pngAnswer());
        SlotPage page(peer);
        QQuickItem *slot = page.first;
        QVERIFY(slot);
        // The redacted row also has no address, so it differs from the "no address" row by this
        // property alone: the spinner expected there must be absent here.
        slot->setProperty("redacted", occasion == u"redacted"_s);
        if (occasion == u"loaded"_s || occasion == u"taken away"_s) {
            slot->setProperty("source", pictureAddress());
            // Waiting for the loaded picture matters for "taken away" too: the address is then
            // cleared from a slot that had finished loading, so the spinner has to come back and
            // not merely still be there.
            QTRY_COMPARE_WITH_TIMEOUT(imageStatus(slot), ready, 20'000);
            if (occasion == u"taken away"_s)
                slot->setProperty("source", QString());
        } else if (occasion == u"failed"_s) {
            slot->setProperty("source", pictureAddress());
            QTRY_VERIFY_WITH_TIMEOUT(showsFailure(slot), 20'000);
        }
        QVERIFY(page.harness.showAndSettle());
        QCOMPARE(showsSpinner(slot), spinner);
        if (occasion == u"no address"_s)
            page.harness.screenshot(u"results_picture_without_address"_s);
    }

    // The text names what went wrong with this picture: the status the service answered, the
    // transport's failure, or bytes that are no picture; in the traveller's language.
    void failureSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("not found")
            << RawHttpPeer::answer(404, "missing") << english
            << u"Failed to load image: The server answered with status 404."_s;
        QTest::newRow("unavailable")
            << RawHttpPeer::answer(503, "later") << english
            << u"Failed to load image: The server answered with status 503."_s;
        // The status is 200 here, so the request itself succeeds and the failure arises only when
        // the bytes are decoded.
        QTest::newRow("not a picture") << RawHttpPeer::answer(200, "<html>car</html>") << english
                                       << u"Failed to load image: The data is not a picture."_s;
        // The expected text tells of the other site and not of status 302, unlike the 404 and 503
        // rows, which quote their number.
        QTest::newRow("sent elsewhere")
            << RawHttpPeer::redirect(302, "https://elsewhere.example/car.png") << english
            << u"Failed to load image: The server sent the request on to another site."_s;
        // The bytes do not begin with an HTTP status line, so there is no status to quote and the
        // text has to speak of the connection.
        QTest::newRow("closed without an answer")
            << QByteArray("garbage\r\n\r\n") << english
            << u"Failed to load image: The network connection was lost."_s;
        // The lead-in is looked up in the host's table, which has no entry for it here.
        QTest::newRow("not found, German")
            << RawHttpPeer::answer(404, "missing") << german
            << u"Failed to load image: Der Server hat mit dem Status 404 geantwortet."_s;
        QTest::newRow("not a picture, German")
            << RawHttpPeer::answer(200, "<html>car</html>") << german
            << u"Failed to load image: Die Daten sind kein Bild."_s;
        QTest::newRow("sent elsewhere, German")
            << RawHttpPeer::redirect(302, "https://elsewhere.example/car.png") << german
            << u"Failed to load image: Der Server hat die Anfrage an eine andere Website "
               "weitergeleitet."_s;
    }
    void failureSaysWhy()
    {
        QFETCH(QByteArray, response);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        // A default-constructed QLocale is a copy of the current default, so it has to be taken
        // before setDefault() below.
        const QLocale before;
        // QVERIFY and QCOMPARE return from the function when they fail; the guard restores the
        // locale on those exits too, or a German row could change the language of later tests.
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        QLocale::setDefault(locale);
        RawHttpPeer peer(response);
        SlotPage page(peer);
        QQuickItem *slot = page.first;
        QVERIFY(slot);
        slot->setProperty("source", pictureAddress());
        QTRY_VERIFY_WITH_TIMEOUT(showsFailure(slot), 20'000);
        QCOMPARE(failureText(slot)->property("text").toString(), text);
        // The accessible name must match the visible text word for word, so that a screen reader
        // gives the same reason as the screen.
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(failureText(slot));
        QVERIFY(read);
        QCOMPARE(read->text(QAccessible::Name), text);
    }

    // Why a picture failed follows a change of language, as the screen around it does.
    void failureFollowsTheLanguage()
    {
        const QLocale before;
        // Two things are put back, as this test changes the language both through QLocale's
        // default and through Localized.
        const auto restore = qScopeGuard([&before] {
            QLocale::setDefault(before);
            Localized::setLocale(before);
        });
        // Fixes the starting language, so that the first comparison does not depend on the
        // machine's own locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        RawHttpPeer peer(RawHttpPeer::answer(404, "missing"));
        SlotPage page(peer);
        QQuickItem *slot = page.first;
        QVERIFY(slot);
        slot->setProperty("source", pictureAddress());
        QTRY_VERIFY_WITH_TIMEOUT(showsFailure(slot), 20'000);
        QCOMPARE(failureText(slot)->property("text").toString(),
                 u"Failed to load image: The server answered with status 404."_s);

        // The address is left alone, so the note already on screen has to change its wording by
        // itself. Only the reason turns German; the lead-in stays as it was.
        Localized::setLocale(QLocale(QLocale::German, QLocale::Germany));
        QTRY_COMPARE(failureText(slot)->property("text").toString(),
                     u"Failed to load image: Der Server hat mit dem Status 404 geantwortet."_s);
    }

    // A failed picture is asked for again when its slot is given the address again, when it
    // comes back on screen, hidden itself or with its whole screen, and by a new slot of the
    // same address; then it shows. An item of a screen that stays, left out of the drawing for
    // a while (as a list under a sheet that covers it), has not taken the slot off its screen.
    void pictureShowsOnceTheServiceIsBack_data()
    {
        QTest::addColumn<QString>("occasion");
        // Picks the ending of the test: true expects the picture and a second connection, false
        // expects the failure to stay with still only one.
        QTest::addColumn<bool>("asksAgain");
        QTest::newRow("shown again") << u"shown again"_s << true;
        QTest::newRow("its screen shown again") << u"its screen shown again"_s << true;
        QTest::newRow("address set again") << u"address set again"_s << true;
        QTest::newRow("another slot") << u"another slot"_s << true;
        QTest::newRow("an item of its screen shown again") << u"item shown again"_s << false;
        QTest::newRow("an item of its screen shown again, the screen gone meanwhile")
            << u"item shown again, screen gone"_s << true;
    }
    void pictureShowsOnceTheServiceIsBack()
    {
        QFETCH(QString, occasion);
        QFETCH(bool, asksAgain);
        RawHttpPeer peer;
        // Answers in order: the first request fails with 503, the second gets the picture. A slot
        // that shows the picture has therefore asked twice, or is a second one asking after the
        // first.
        peer.setResponses({RawHttpPeer::answer(503, "later"), pngAnswer()});
        auto host = peer.makeRedirect();
        TarvoKit::setNetworkAccessManager(host.get());
        QuickHarness harness;
        QObject *page = harness.create(slotPage);
        QVERIFY(page);
        QVERIFY(harness.showAndSettle());
        auto *first = page->property("first").value<QQuickItem *>();
        auto *second = page->property("second").value<QQuickItem *>();
        auto *list = page->property("list").value<QQuickItem *>();
        auto *screen = qobject_cast<QQuickItem *>(page);
        // Kept in a variable because a retry has to use the same address; a fresh one would show
        // only that a new picture loads.
        const QString address = pictureAddress();
        first->setProperty("source", address);
        QTRY_VERIFY_WITH_TIMEOUT(showsFailure(first), 20'000);
        // The baseline for the counts below: the failure has cost one connection, and the slot has
        // not retried by itself so far.
        QCOMPARE(peer.connections(), 1);

        QQuickItem *shows = first;
        if (occasion == u"shown again"_s) {
            // Hidden and shown without returning to the event loop in between, so the slot has to
            // notice the change of visibility itself, however brief.
            first->setVisible(false);
            first->setVisible(true);
        } else if (occasion == u"its screen shown again"_s) {
            screen->setVisible(false);
            screen->setVisible(true);
        } else if (occasion.startsWith(u"item shown again"_s)) {
            list->setVisible(false);
            // The screen goes and comes back while `list` is still hidden, so the slot stays out
            // of view until the list is shown below. It must still ask again, which sets this row
            // apart from the plain "item shown again".
            if (occasion.endsWith(u"screen gone"_s)) {
                screen->setVisible(false);
                screen->setVisible(true);
            }
            list->setVisible(true);
        } else if (occasion == u"address set again"_s) {
            // Emptied first, because assigning a property the value it already holds signals no
            // change in QML.
            first->setProperty("source", QString());
            first->setProperty("source", address);
        } else {
            // The first slot keeps its failure; the checks after this move to `second`, whose
            // request is the one that gets the picture.
            second->setProperty("source", address);
            second->setVisible(true);
            shows = second;
        }
        if (!asksAgain) {
            QVERIFY(showsFailure(first));
            // That nothing happens cannot be waited for, so the event loop runs for 50 ms, giving
            // an unwanted request time to reach the peer and raise the count to 2.
            QTest::qWait(50);
            QCOMPARE(peer.connections(), 1);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(imageStatus(shows), ready, 20'000);
        QVERIFY(!showsFailure(shows));
        // Exactly two: the failed request and the one that brought the picture. A doubled retry
        // would make three.
        QCOMPARE(peer.connections(), 2);
        // Nothing new is asked for while nothing failed.
        shows->setVisible(false);
        shows->setVisible(true);
        // Checked straight after showing, with no waiting: the picture has to be still there, not
        // loaded afresh.
        QCOMPARE(imageStatus(shows), ready);
        QTest::qWait(50);
        QCOMPARE(peer.connections(), 2);
    }

    // Why a picture failed reads whole in the default font, however narrow the slot's owner
    // bounds it, in both directions: the slot grows to the note's height.
    void failureReadsWhole_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void failureReadsWhole()
    {
        QFETCH(bool, rightToLeft);
        RawHttpPeer peer(RawHttpPeer::answer(503, "later"));
        auto host = peer.makeRedirect();
        TarvoKit::setNetworkAccessManager(host.get());
        QuickHarness harness;
        // Each model pair is the slot's width before failure and the bound for its note: [200,
        // 358] lets a slot 200 wide widen up to 358 for the text, while [60, 60] leaves only
        // height to grow. The slot takes its note's size once `failed` is set. The address starts
        // empty, so loading begins only when the test sets it.
        QObject *page = harness.create(R"qml(
            import QtQuick
            import Tarvo
            Rectangle {
                id: page
                property bool rightToLeft: false
                property string address
                color: "white"
                LayoutMirroring.enabled: page.rightToLeft
                LayoutMirroring.childrenInherit: true
                Column {
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 16
                    Repeater {
                        model: [[200, 358], [100, 100], [60, 60]]
                        RemoteImageSlot {
                            id: slot
                            required property var modelData
                            objectName: "slot"
                            width: slot.failed ? slot.noteWidth : slot.modelData[0]
                            height: slot.failed ? slot.noteHeight : 40
                            noteMaximumWidth: slot.modelData[1]
                            source: page.address
                        }
                    }
                }
            })qml",
                                       {{u"rightToLeft"_s, rightToLeft}});
        QVERIFY(page);
        QVERIFY(harness.showAndSettle());
        page->setProperty("address", pictureAddress());
        const QList<QQuickItem *> slots =
            QuickHarness::findAll(harness.window().contentItem(), u"slot"_s);
        // Guards the loops below, which would pass without checking anything if no slot were
        // found.
        QCOMPARE(slots.size(), 3);
        for (QQuickItem *slot : slots)
            QTRY_VERIFY_WITH_TIMEOUT(showsFailure(slot), 20'000);
        // Failing changes each slot's width and height and moves those below it in the column, so
        // measuring has to wait until the layout has come to rest.
        QVERIFY(harness.waitUntilStill());

        const QFont standard = TarvoFont::instance()->defaultFont();
        for (QQuickItem *slot : slots) {
            QQuickItem *text = failureText(slot);
            const QString which =
                u"slot bounded to %1"_s.arg(slot->property("noteMaximumWidth").toReal());
            // Half a pixel of slack for fractional text sizes: in a slot 60 wide, text measuring
            // 60.4 passes and 61 fails.
            QVERIFY2(text->property("contentWidth").toReal() <= slot->width() + 0.5,
                     qPrintable(which));
            QVERIFY2(text->property("contentHeight").toReal() <= slot->height() + 0.5,
                     qPrintable(which));
            // Fitting alone would not prove that the text reads whole: it could have been elided,
            // which this rules out, or set smaller, which the font size check below rules out.
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(which));
            QCOMPARE(text->property("font").value<QFont>().pointSizeF(), standard.pointSizeF());
            // A bound of zero or less is taken as no limit and skipped; the three slots here are
            // bounded to 358, 100 and 60.
            const qreal bound = slot->property("noteMaximumWidth").toReal();
            if (bound > 0)
                QVERIFY2(slot->width() <= bound, qPrintable(which));
        }
        harness.screenshot(rightToLeft ? u"results_picture_failure_rtl"_s
                                       : u"results_picture_failure"_s);
    }
};

int main(int argc, char **argv)
{
    // Created before the application object and destroyed after it, so the isolated settings are
    // in place for the application's whole life.
    tarvo::test::IsolatedSettings settings;
    QGuiApplication app(argc, argv);
    TestPictureSlot test;
    // The result becomes the exit code: zero when all tests pass, otherwise nonzero, which is how
    // a test runner sees the failure.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pictureslot.moc"
