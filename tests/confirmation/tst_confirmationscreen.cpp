#include "BookingStandin.h"
#include "BookingTestData.h"
#include "Direction.h"
#include "FitChecks.h"
#include "PanelInStack.h"
#include "QuickHarness.h"
#include "Reading.h"
#include "TestEnvironment.h"

#include "components/PriceFormatter.h"

#include "features/checkout/CheckoutViewModel.h"
#include "features/confirmation/ConfirmationDisplay.h"
#include "features/summary/CostsViewModel.h"
#include "models/booking/CheckoutService.h"
#include "shell/JourneyEnvironment.h"
#include "shell/UserDefaultsService.h"

#include <QColor>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using namespace tarvo;
using test::QuickHarness;

namespace {

// The journey's stack as the checkout leaves it: the navigator below and a checkout screen on
// top, which asks the navigator for the confirmation.
const QByteArray journeyAtCheckout = R"(
import QtQuick
import QtQuick.Controls
import Tarvo

StackView {
    id: stack
    initialItem: JourneyNavigator {
        objectName: "navigator"
        stack: stack
    }
    function pushCheckout() { return stack.push(checkoutScreen) }
    Component {
        id: checkoutScreen
        // A screen of the kit's: it reads the navigator's environment.
        Rectangle {
            objectName: "checkoutScreen"
            color: "white"
            property JourneyEnvironment environment: stack.get(0).environment
        }
    }
}
)";

// The confirmation alone, for the answers the service may give.
const QByteArray confirmationAlone = R"(
import QtQuick
import Tarvo

Item {
    id: host
    required property JourneyEnvironment environment
    property BookingConfirmation booking
    LayoutMirroring.enabled: TarvoTheme.rightToLeft
    LayoutMirroring.childrenInherit: true
    ConfirmationScreen {
        objectName: "confirmationScreen"
        anchors.fill: parent
        environment: host.environment
        booking: host.booking
    }
}
)";

// A traveller's booking against the stand-in: offer 1 with its second protection and its third
// extra taken twice, for Anne Byrne. A forced answer stands in for the service's own. It books
// through a checkout service of its own unless given the one the navigator shows bookings of.
struct Booking
{
    explicit Booking(CheckoutService *shared = nullptr)
        : service(shared ? *shared : own)
    {
        UserDefaultsService::shared().setTarvoSessionId(booking.session);
        UserDefaultsService::shared().setPtid(booking.ptid);
    }

    // With `withCosts`, the checkout has the costs fetched for the offer, and the booking keeps
    // them for its confirmation.
    void book(const QByteArray &forcedAnswer = {}, bool withCosts = true)
    {
        test::await(costs.fetchCosts(booking.referenceAvail, booking.offerReference(1)));
        QVERIFY(costs.hasCosts() && costs.costs()->extras.size() >= 3
                && costs.costs()->bundles.size() >= 2);
        Extra seats = costs.costs()->extras[2];
        seats.quantity = 2;
        test::await(checkout.preReservation(
            booking.referenceAvail, costs.costs()->bundles[1].rateReference(), {seats}, 100));
        const QList<std::pair<DriverDetailsField, QString>> typed{
            {DriverDetailsField::FirstName, u"Anne"_s},
            {DriverDetailsField::LastName, u"Byrne"_s},
            {DriverDetailsField::Email, u"anne&co@example.ie"_s},
            {DriverDetailsField::DialingCode, u"353"_s},
            {DriverDetailsField::PhoneNo, u"871234567"_s}};
        for (const auto &[field, text] : typed)
            checkout.setFieldText(field, text);
        if (!forcedAnswer.isEmpty())
            booking.standin.server.setNextStatus(200, forcedAnswer);
        if (withCosts)
            checkout.setCostsViewModel(&costs);
        QSignalSpy owed(&service.ledger(), &BookingLedger::owedChanged);
        test::await(checkout.makeReservation());
        QVERIFY(!owed.isEmpty());
        confirmation = service.ledger().owedConfirmation();
        QVERIFY(confirmation);
    }

    test::IsolatedSettings settings;
    test::BookingStandin booking;
    // The costs of the offer as fetched before the booking.
    CostsViewModel costs;
    CheckoutService own;
    CheckoutService &service;
    CheckoutViewModel checkout{service};
    // The booking as the ledger keeps it for the confirmation.
    BookingConfirmation *confirmation = nullptr;
};

// The answer of a real booking, as JSON to vary.
QJsonObject bookedAnswer()
{
    Booking booked;
    booked.book();
    return booked.checkout.reservation() ? booked.checkout.reservation()->toJson() : QJsonObject();
}

// The answer with `changes` applied: dotted paths to new values, null removing the member.
QJsonObject changed(QJsonObject answer, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        answer = test::mutated(
            answer, it.key(), it.value().isNull() ? QJsonValue(QJsonValue::Undefined) : it.value());
    return answer;
}

// The confirmation of `booked` alone on screen.
struct OnScreen
{
    explicit OnScreen(Booking &booked, int width = 390)
        : harness(QSize(width, 844))
    {
        environment.setCheckout(&booked.checkout);
        host = harness.create<QQuickItem>(
            confirmationAlone, {{u"environment"_s, QVariant::fromValue(&environment)},
                                {u"booking"_s, QVariant::fromValue(booked.confirmation)}});
    }
    bool show() { return host && harness.showAndSettle(); }

    JourneyEnvironment environment; // outlives the screens that read it
    QuickHarness harness;
    QQuickItem *host = nullptr;
};

QString textOf(QQuickItem *root, const QString &name)
{
    QQuickItem *item = QuickHarness::findItem(root, name);
    return item ? item->property("text").toString() : u"<missing>"_s;
}

// Every button on the screen, by the accessible names they carry.
QList<QQuickItem *> buttonsBelow(QQuickItem *root)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : root->childItems()) {
        if (!item->isVisible())
            continue;
        if (item->inherits("QQuickAbstractButton"))
            found.append(item);
        found.append(buttonsBelow(item));
    }
    return found;
}

// The sheet below `root` that is showing, or null.
QObject *showingSheet(QQuickItem *root)
{
    for (QObject *object : root->findChildren<QObject *>())
        if (object->inherits("QQuickPopup") && object->property("isShowing").toBool())
            return object;
    return nullptr;
}

// Where a wrapped text breaks inside a word without a hyphen ("Vandersteen / hoven"), laid out
// as the text item lays it out: a line may end at a space or at a soft hyphen, which shows as one.
QStringList wordsBrokenIn(const QQuickItem *text)
{
    const QString shown = text->property("text").toString();
    QTextLayout layout(shown, text->property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(text->property("wrapMode").toInt() == 3
                           ? QTextOption::WrapAnywhere
                           : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList found;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(text->width());
        const int end = line.textStart() + line.textLength();
        if (end > 0 && end < shown.size() && shown.at(end - 1).isLetterOrNumber()
            && shown.at(end).isLetterOrNumber())
            found.append(shown.left(end).section(u' ', -1) + u" / "_s
                         + shown.mid(end).section(u' ', 0, 0));
    }
    layout.endLayout();
    return found;
}

void scrollTo(QQuickItem *screen, double fraction)
{
    auto *scroll = QuickHarness::findItem(screen, u"confirmationScroll"_s);
    QVERIFY(scroll);
    const double end = qMax(0.0, scroll->property("contentHeight").toDouble() - scroll->height());
    scroll->setProperty("contentY", end * fraction);
}

} // namespace

class TestConfirmationScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_answer = bookedAnswer();
        QVERIFY(!m_answer.isEmpty());
        QVERIFY(!m_answer[u"extras"_s].toArray().isEmpty());
        QVERIFY(m_answer[u"vehicle"_s][u"pickupLocation"_s][u"latitude"_s].isDouble());
    }

    // A booking made is shown once, on top of the kit's screen on top; the confirmation shows
    // the booking as the service took it and nothing on it leads back.
    void pushedAfterTheBooking()
    {
        QuickHarness harness;
        QQuickItem *stack = harness.create<QQuickItem>(journeyAtCheckout);
        QVERIFY(stack);
        QVERIFY(harness.showAndSettle());
        JourneyEnvironment *environment = test::journeyEnvironment(harness);
        QVERIFY(environment);
        QQuickItem *navigator = QuickHarness::findItem(stack, u"navigator"_s);
        QVERIFY(navigator);
        QVariant checkoutScreen;
        QVERIFY(QMetaObject::invokeMethod(stack, "pushCheckout",
                                          Q_RETURN_ARG(QVariant, checkoutScreen)));
        QTRY_VERIFY(!stack->property("busy").toBool());
        Booking booked(&CheckoutService::shared());
        environment->setCheckout(&booked.checkout);
        booked.book();
        const ReservationResponse &reservation = *booked.checkout.reservation();
        QVERIFY(!reservation.confirmationID.isEmpty());
        // Asked again while it is being built: still one.
        for (int asked = 0; asked < 2; ++asked)
            QVERIFY(QMetaObject::invokeMethod(navigator, "showOwedConfirmation"));
        // The screen is built first, then pushed.
        QTRY_VERIFY(!navigator->property("isPreparingScreen").toBool()
                    && !stack->property("busy").toBool());
        QCOMPARE(stack->property("depth").toInt(), 3);
        auto *screen = stack->property("currentItem").value<QQuickItem *>();
        QVERIFY(screen);
        QVERIFY(QString::fromLatin1(screen->metaObject()->className())
                    .startsWith(u"ConfirmationScreen"_s));
        QVERIFY(harness.showAndSettle());

        QCOMPARE(textOf(screen, u"confirmationTitle"_s), u"You're all set"_s);
        QCOMPARE(textOf(screen, u"confirmationEmailLine"_s),
                 u"We\u2019re sending your confirmation email to "
                 "<strong>anne&amp;co@example.ie</strong>"_s);
        QCOMPARE(textOf(screen, u"bookingIdText"_s),
                 u"Booking ID: "_s + reservation.confirmationID);
        QCOMPARE(textOf(screen, u"driverNameText"_s), u"Anne Byrne"_s);
        QCOMPARE(textOf(screen, u"driverEmailText"_s), u"anne&co@example.ie"_s);
        QCOMPARE(textOf(screen, u"carName"_s), reservation.vehicle.name);
        QCOMPARE(textOf(screen, u"payOnArrivalText"_s),
                 u"You will pay on arrival when you pick up your vehicle."_s);
        QCOMPARE(textOf(screen, u"downloadAppRow"_s),
                 u"Download the "_s + reservation.vehicle.vendorName + u"app"_s);
        const Cost &total = reservation.rentalSummary.totalPrice.cost;
        QCOMPARE(textOf(screen, u"totalAmount"_s), twoDecimalPrice(total.symbol, total.amount));
        // Every extra of the answer, in its order, the one taken twice among them.
        const QList<QQuickItem *> extras = QuickHarness::findAll(screen, u"extraRow"_s);
        QVERIFY(reservation.extras);
        QCOMPARE(extras.size(), reservation.extras->size());
        qsizetype takenTwice = 0;
        for (qsizetype i = 0; i < extras.size(); ++i) {
            const Extra shown = extras[i]->property("extra").value<Extra>();
            QCOMPARE(shown.code, reservation.extras->at(i).code);
            takenTwice += shown.quantity == 2;
        }
        QCOMPARE(takenTwice, 1);

        // The page has no header, so no back button, and nothing on it leaves it or asks the
        // service for anything: not its buttons (but those that open the map, the important
        // information and all features, each tried on its own), not Escape.
        QCOMPARE(screen->property("header").value<QQuickItem *>(), nullptr);
        const qsizetype requestsBefore = booked.booking.standin.server.requests().size();
        const QList<QQuickItem *> buttons = buttonsBelow(screen);
        QStringList names;
        const QStringList opensASheet{u"mapButton"_s, u"importantInfoLink"_s, u"showMoreButton"_s};
        for (QQuickItem *button : buttons) {
            if (opensASheet.contains(button->objectName()))
                continue;
            names.append(button->objectName());
            QuickHarness::scrollIntoView(button);
            QTest::mouseClick(&harness.window(), Qt::LeftButton, {},
                              QuickHarness::centreOf(button));
        }
        QVERIFY2(names.contains(u"payOnArrivalMoreInfo"_s), qPrintable(names.join(u',')));
        QVERIFY(names.contains(u"editBookingRow"_s));
        QVERIFY(names.contains(u"bundleInfoButton"_s));
        QTest::keyClick(&harness.window(), Qt::Key_Escape);
        QTest::keyClick(&harness.window(), Qt::Key_Back);
        QVERIFY(harness.showAndSettle());
        QCOMPARE(stack->property("depth").toInt(), 3);
        QCOMPARE(stack->property("currentItem").value<QQuickItem *>(), screen);
        QCOMPARE(booked.booking.standin.server.requests().size(), requestsBefore);

        // In either direction of the application; right to left, rows read from the right.
        const test::ApplicationDirection restored(false);
        QQuickItem *car = QuickHarness::findItem(screen, u"confirmationCar"_s);
        QVERIFY(car);
        for (const bool rightToLeft : {false, true}) {
            test::ApplicationDirection::set(rightToLeft);
            const QString direction = rightToLeft ? u"rtl"_s : u"ltr"_s;
            test::verifyReadingOrder(QuickHarness::findItem(car, u"carName"_s),
                                     QuickHarness::findItem(car, u"carSimilar"_s), rightToLeft);
            test::verifyReadingOrder(QuickHarness::findItem(car, u"selectedCarFeatures"_s),
                                     QuickHarness::findItem(car, u"selectedCarPicture"_s),
                                     rightToLeft);
            for (const double at : {0.0, 0.5, 1.0}) {
                scrollTo(screen, at);
                QVERIFY(harness.showAndSettle());
                harness.screenshot(u"confirmation-%1-%2"_s.arg(direction).arg(int(at * 100)));
            }
        }
    }

    // Tab walks the column's buttons; one that lies below the visible part scrolls into view
    // as the focus reaches it, and right to left as well.
    void tabScrollsTheFocusedButtonIntoView_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }

    void tabScrollsTheFocusedButtonIntoView()
    {
        QFETCH(bool, rightToLeft);
        const test::ApplicationDirection restored(false);
        test::ApplicationDirection::set(rightToLeft);
        Booking booked;
        booked.book();
        QVERIFY(booked.checkout.hasReservation());
        OnScreen on(booked);
        QVERIFY(on.show());
        QuickHarness &harness = on.harness;
        auto *scroll = QuickHarness::findItem(on.host, u"confirmationScroll"_s);
        QQuickItem *target = QuickHarness::findItem(on.host, u"editBookingRow"_s);
        QVERIFY(scroll && target);
        auto visibleInScroll = [&] {
            const QRectF box =
                target->mapRectToItem(scroll, QRectF(0, 0, target->width(), target->height()));
            return box.top() >= 0 && box.bottom() <= scroll->height();
        };
        QCOMPARE(scroll->property("contentY").toDouble(), 0.0);
        QVERIFY2(!visibleInScroll(), "the window shows the whole column; the check needs less");

        for (int presses = 0; presses < 40 && harness.window().activeFocusItem() != target;
             ++presses)
            QTest::keyClick(&harness.window(), Qt::Key_Tab);
        QCOMPARE(harness.window().activeFocusItem(), target);
        QVERIFY(target->property("visualFocus").toBool());
        QVERIFY(scroll->property("contentY").toDouble() > 0);
        QVERIFY(visibleInScroll());
        QVERIFY(harness.showAndSettle());
        harness.screenshot(u"confirmation-focus-below-the-fold-"_s
                           + (rightToLeft ? u"rtl"_s : u"ltr"_s));
    }

    // What the answer holds decides what the column shows: the first driver, the pay-on-arrival
    // box unless prepaid, and every extra the answer lists, whatever its quantity.
    void showsTheAnswer_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("payOnArrival");
        QTest::addColumn<int>("extraRows");

        const QJsonObject taken = m_answer[u"extras"_s][0].toObject();
        QJsonObject untouched = taken;
        untouched.insert(u"code"_s, u"NOTTAKEN"_s);
        untouched.insert(u"quantity"_s, 0);
        QJsonObject unknown = taken;
        unknown.insert(u"code"_s, u"NOQUANTITY"_s);
        unknown.remove(u"quantity"_s);

        QTest::newRow("as booked") << QJsonObject() << u"Anne Byrne"_s << true << 1;
        QTest::newRow("extras not taken")
            << QJsonObject{{u"extras"_s, QJsonArray{untouched, taken, unknown}}} << u"Anne Byrne"_s
            << true << 3;
        QTest::newRow("no extras")
            << QJsonObject{{u"extras"_s, QJsonValue::Null}} << u"Anne Byrne"_s << true << 0;
        QTest::newRow("prepaid") << QJsonObject{{u"isPrepaid"_s, true}} << u"Anne Byrne"_s << false
                                 << 1;
        const QJsonObject second{{u"firstName"_s, u"Cara"_s},
                                 {u"lastName"_s, u"Doyle"_s},
                                 {u"email"_s, u"cara@example.ie"_s},
                                 {u"dialingCode"_s, u"353"_s},
                                 {u"phoneNo"_s, u"1"_s}};
        QTest::newRow("two drivers")
            << QJsonObject{{u"drivers"_s, QJsonArray{second, m_answer[u"drivers"_s][0]}}}
            << u"Cara Doyle"_s << true << 1;
        QTest::newRow("no driver")
            << QJsonObject{{u"drivers"_s, QJsonArray()}} << u" "_s << true << 1;
    }

    void showsTheAnswer()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QString, driver);
        QFETCH(bool, payOnArrival);
        QFETCH(int, extraRows);
        const QJsonObject answer = changed(m_answer, changes);

        Booking booked;
        booked.book(test::bytesOf(answer));
        QVERIFY(booked.checkout.hasReservation());
        OnScreen on(booked);
        QVERIFY(on.show());
        QQuickItem *host = on.host;

        QCOMPARE(textOf(host, u"driverNameText"_s), driver);
        // The header card lies on the system gray at 15 %.
        const QColor header = QuickHarness::findItem(host, u"confirmationHeader"_s)
                                  ->property("color")
                                  .value<QColor>();
        QCOMPARE(QColor(header.rgb()), QColor(0x8e, 0x8e, 0x93));
        QVERIFY(qAbs(header.alphaF() - 0.15) < 0.01);
        QCOMPARE(QuickHarness::findItem(host, u"payOnArrivalBox"_s) != nullptr, payOnArrival);
        QCOMPARE(QuickHarness::findAll(host, u"extraRow"_s).size(), extraRows);
    }

    // A long name breaks between its words, and a word too long for the line with a hyphen,
    // within the window; the e-mail address breaks anywhere, with no hyphen added to it. Nothing
    // else on the screen breaks a word without a hyphen either: the booking number's label, the
    // car's name, the protection's name.
    void confirmationBreaksNoWord_data() { test::Reading::addRowsAtEachWidth(); }
    void confirmationBreaksNoWord()
    {
        QFETCH(int, width);
        const auto reading = test::Reading::ofThisRow();
        const QString email = u"annemarie.vandersteenhoven@example.ie"_s;
        QJsonObject driver = m_answer[u"drivers"_s][0].toObject();
        driver.insert(u"firstName"_s, u"Anne Marie"_s);
        driver.insert(u"lastName"_s, u"Vandersteenhovenkamp"_s);
        driver.insert(u"email"_s, email);
        const QJsonObject answer =
            changed(m_answer, {{u"drivers"_s, QJsonArray{driver}}, {u"email"_s, email}});
        Booking booked;
        booked.book(test::bytesOf(answer));
        OnScreen on(booked, width);
        QVERIFY(on.show());
        QQuickItem *name = QuickHarness::findItem(on.host, u"driverNameText"_s);
        QQuickItem *address = QuickHarness::findItem(on.host, u"driverEmailText"_s);
        QVERIFY(name && address);
        QuickHarness::scrollIntoView(address);
        QVERIFY(on.harness.waitUntilStill());
        on.harness.screenshot(u"confirmation_driver_name"_s + reading.suffix()
                              + u"_%1"_s.arg(width));
        QCOMPARE(name->property("text").toString().remove(QChar(0x00AD)),
                 u"Anne Marie Vandersteenhovenkamp"_s);
        QCOMPARE(address->property("text").toString(), email);
        for (QQuickItem *text : {name, address}) {
            const QRectF letters = test::lettersOf(text);
            QVERIFY2(letters.left() >= 0 && letters.right() <= width
                         && text->property("contentWidth").toReal() <= text->width() + 0.5,
                     qPrintable(u"%1 at %2..%3"_s.arg(text->objectName())
                                    .arg(letters.left())
                                    .arg(letters.right())));
        }
        const QStringList broken = wordsBrokenIn(name);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u", "_s)));

        QuickHarness::scrollIntoView(QuickHarness::findItem(on.host, u"bookingIdText"_s));
        QVERIFY(on.harness.waitUntilStill());
        on.harness.screenshot(u"confirmation_booking_id"_s + reading.suffix()
                              + u"_%1"_s.arg(width));
        QStringList brokenOnScreen = test::wordsBroken(on.host);
        brokenOnScreen.removeIf(
            [](const QString &found) { return found.startsWith(u"driverEmailText "_s); });
        QVERIFY2(brokenOnScreen.isEmpty(), qPrintable(brokenOnScreen.join(u";\n"_s)));
    }

    // The map opens on the pick-up of the booked car's own record; without its coordinates it
    // says that the place is unknown rather than open at 0, 0, on the drop-off or on the
    // reservation's own pick-up.
    void mapCentring_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<bool>("hasMap");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");

        const QJsonObject vehiclePickup = m_answer[u"vehicle"_s][u"pickupLocation"_s].toObject();
        const double carLatitude = vehiclePickup[u"latitude"_s].toDouble();
        const double carLongitude = vehiclePickup[u"longitude"_s].toDouble();
        const QJsonObject elsewhere{{u"pickupLocation.latitude"_s, 48.3538},
                                    {u"pickupLocation.longitude"_s, 11.7861}};
        auto with = [&](QJsonObject changes) {
            for (auto it = elsewhere.begin(); it != elsewhere.end(); ++it)
                changes.insert(it.key(), it.value());
            return changes;
        };

        QTest::newRow("the car's pick-up") << with({}) << true << carLatitude << carLongitude;
        QTest::newRow("car's pick-up without latitude")
            << with({{u"vehicle.pickupLocation.latitude"_s, QJsonValue::Null}}) << false << 0.0
            << 0.0;
        QTest::newRow("car's pick-up at 0, 0") << with(
            {{u"vehicle.pickupLocation.latitude"_s, 0}, {u"vehicle.pickupLocation.longitude"_s, 0}})
                                               << false << 0.0 << 0.0;
        QTest::newRow("car without pick-up")
            << with({{u"vehicle.pickupLocation"_s, QJsonValue::Null}}) << false << 0.0 << 0.0;
        QTest::newRow("neither") << QJsonObject{{u"vehicle.pickupLocation"_s, QJsonValue::Null},
                                                {u"pickupLocation.longitude"_s, QJsonValue::Null}}
                                 << false << 0.0 << 0.0;
    }

    void mapCentring()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(bool, hasMap);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        const QJsonObject answer = changed(m_answer, changes);
        // The drop-off keeps its place, so a fall-back to it would show.
        QVERIFY(answer[u"vehicle"_s][u"dropoffLocation"_s][u"latitude"_s].isDouble());

        Booking booked;
        booked.book(test::bytesOf(answer));
        QVERIFY(booked.checkout.hasReservation());
        OnScreen on(booked);
        QVERIFY(on.show());
        QuickHarness &harness = on.harness;
        QQuickItem *host = on.host;
        QVERIFY(harness.tap(u"mapButton"_s));
        // Settled in place, so that its close button is where a tap finds it.
        QObject *sheet = host->findChild<QObject *>(u"confirmationMapSheet"_s);
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());
        if (hasMap) {
            QQuickItem *map = harness.waitFor(u"pickupMap"_s);
            QVERIFY(map);
            QCOMPARE(map->property("centerLatitude").toDouble(), latitude);
            QCOMPARE(map->property("centerLongitude").toDouble(), longitude);
            QVERIFY(
                !QuickHarness::findItem(harness.window().contentItem(), u"mapUnavailableText"_s));
        } else {
            QVERIFY(harness.waitFor(u"mapUnavailableText"_s));
            QVERIFY(!QuickHarness::findItem(harness.window().contentItem(), u"pickupMap"_s));
        }
        QVERIFY(harness.showAndSettle());
        harness.screenshot(u"confirmation-map-"_s
                           + QString::fromLatin1(QTest::currentDataTag())
                                 .replace(u' ', u'-')
                                 .remove(u',')
                                 .remove(u'\''));
        // Its close button takes the sheet away and leaves the confirmation.
        QVERIFY(harness.tap(u"mapCloseButton"_s));
        QTRY_VERIFY(!host->findChild<QObject *>(u"confirmationScreen"_s)
                         ->property("isPresentingMap")
                         .toBool());
    }

    // Between the car and the driver: who supplies the car, its first four included features
    // and "Important info"; from four features on " + Show more" opens a sheet that lists them
    // all and closes with its close button or Escape. Mirrored right to left.
    void featuresBlockAndSheet_data()
    {
        QTest::addColumn<int>("features");
        QTest::newRow("three") << 3;
        QTest::newRow("four") << 4;
        QTest::newRow("seven") << 7;
    }

    void featuresBlockAndSheet()
    {
        QFETCH(int, features);
        QJsonArray inclusions;
        for (int i = 1; i <= features; ++i) {
            QJsonObject text{{u"name"_s, u"Feature %1"_s.arg(i)}};
            if (i % 2)
                text.insert(u"desc"_s, u"What feature %1 brings"_s.arg(i));
            inclusions.append(QJsonObject{{u"code"_s, u"F%1"_s.arg(i)}, {u"text"_s, text}});
        }
        const QJsonObject answer = changed(m_answer, {{u"vehicle.freeInclusions"_s, inclusions}});
        Booking booked;
        booked.book(test::bytesOf(answer));
        QVERIFY(booked.checkout.hasReservation());
        OnScreen on(booked);
        QVERIFY(on.show());
        QuickHarness &harness = on.harness;
        QQuickItem *host = on.host;
        QQuickItem *screen = QuickHarness::findItem(host, u"confirmationScreen"_s);
        QVERIFY(screen);
        auto restoreDirection =
            qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });

        QQuickItem *block = QuickHarness::findItem(host, u"confirmationFeatures"_s);
        QVERIFY(block);
        QVERIFY(QuickHarness::findItem(host, u"confirmationCar"_s)->y() < block->y());
        QVERIFY(block->y() < QuickHarness::findItem(host, u"driverSection"_s)->y());
        QCOMPARE(textOf(block, u"vendorTitle"_s),
                 u"Supplied by %1for you"_s.arg(answer[u"vehicle"_s][u"vendorName"_s].toString()));
        const QList<QQuickItem *> rows = QuickHarness::findAll(block, u"featureRow"_s);
        QCOMPARE(rows.size(), qMin(features, 4));
        QCOMPARE(textOf(rows.first(), u"featureName"_s), u"Feature 1"_s);
        QCOMPARE(textOf(rows.last(), u"featureName"_s), u"Feature %1"_s.arg(rows.size()));
        QVERIFY(!QuickHarness::findItem(block, u"featuresCloseButton"_s));
        QVERIFY(QuickHarness::findItem(block, u"importantInfoLink"_s));
        QCOMPARE(QuickHarness::findItem(block, u"showMoreButton"_s) != nullptr, features >= 4);

        QObject *sheet = host->findChild<QObject *>(u"confirmationFeaturesSheet"_s);
        QVERIFY(sheet);
        for (const bool rightToLeft : {false, true}) {
            QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            const QString tag = u"%1-%2"_s.arg(QString::fromLatin1(QTest::currentDataTag()),
                                               rightToLeft ? u"rtl"_s : u"ltr"_s);
            QuickHarness::scrollIntoView(block);
            QVERIFY(harness.showAndSettle());
            // Right to left, "Important info" starts the row at the right.
            QQuickItem *info = QuickHarness::findItem(block, u"importantInfoLink"_s);
            QCOMPARE(QuickHarness::centreOf(info).x() > QuickHarness::centreOf(block).x(),
                     rightToLeft);
            harness.screenshot(u"confirmation-features-"_s + tag);
            if (features < 4)
                continue;

            QVERIFY(harness.tap(u"showMoreButton"_s));
            QTRY_VERIFY(sheet->property("opened").toBool());
            QVERIFY(screen->property("isPresentingMerchandiseFeatures").toBool());
            QQuickItem *list = harness.waitFor(u"featuresSheet"_s);
            QVERIFY(list);
            const QList<QQuickItem *> all = QuickHarness::findAll(list, u"featureRow"_s);
            QCOMPARE(all.size(), features);
            QCOMPARE(textOf(all.last(), u"featureName"_s), u"Feature %1"_s.arg(features));
            QQuickItem *close = QuickHarness::findItem(list, u"featuresCloseButton"_s);
            QVERIFY(close);
            QCOMPARE(QuickHarness::centreOf(close).x() < QuickHarness::centreOf(list).x(),
                     rightToLeft);
            harness.screenshot(u"confirmation-features-sheet-"_s + tag);
            // Its close button left to right, Escape right to left.
            if (rightToLeft)
                QTest::keyClick(&harness.window(), Qt::Key_Escape);
            else
                QVERIFY(harness.tap(u"featuresCloseButton"_s));
            QTRY_VERIFY(!sheet->property("visible").toBool());
            QVERIFY(!screen->property("isPresentingMerchandiseFeatures").toBool());
            QVERIFY(!QuickHarness::findItem(harness.window().contentItem(), u"featuresSheet"_s));
        }
    }

    // A vendor logo without an address never loads: its slot in the features block keeps the
    // loading indicator, and the title still names the vendor.
    void vendorLogoWithoutAddressKeepsWaiting()
    {
        const QJsonObject answer = changed(m_answer, {{u"vehicle.vendorImage"_s, u""_s}});
        Booking booked;
        booked.book(test::bytesOf(answer));
        QVERIFY(booked.checkout.hasReservation());
        OnScreen on(booked);
        QVERIFY(on.show());
        QQuickItem *block = QuickHarness::findItem(on.host, u"confirmationFeatures"_s);
        QVERIFY(block);
        QQuickItem *logo = QuickHarness::findItem(block, u"vendorLogo"_s);
        QVERIFY(logo);
        QQuickItem *waiting = QuickHarness::findItem(logo, u"pictureWaiting"_s);
        QVERIFY(waiting);
        QVERIFY(waiting->property("running").toBool());
        QCOMPARE(textOf(block, u"vendorTitle"_s),
                 u"Supplied by %1for you"_s.arg(answer[u"vehicle"_s][u"vendorName"_s].toString()));
        QuickHarness::scrollIntoView(block);
        QVERIFY(on.harness.showAndSettle());
        on.harness.screenshot(u"confirmation-vendor-logo-without-address"_s);

        // With its address, the slot's indicator goes once the logo is there.
        Booking other;
        other.book();
        OnScreen again(other);
        QVERIFY(again.show());
        QQuickItem *otherBlock = QuickHarness::findItem(again.host, u"confirmationFeatures"_s);
        QVERIFY(otherBlock);
        QQuickItem *otherLogo = QuickHarness::findItem(otherBlock, u"vendorLogo"_s);
        QVERIFY(otherLogo);
        QTRY_VERIFY_WITH_TIMEOUT(!QuickHarness::findItem(otherLogo, u"pictureWaiting"_s), 10'000);
    }

    // "Important info" lists the important information of the costs fetched before the
    // booking, not the answer's own; without those costs (the checkout had none when it
    // booked) it says they cannot come, where loading rows would wait for ever.
    void importantInfoOfTheCostsBeforeTheBooking_data()
    {
        QTest::addColumn<bool>("withCosts");
        QTest::newRow("costs shared") << true;
        QTest::newRow("no costs") << false;
    }

    void importantInfoOfTheCostsBeforeTheBooking()
    {
        QFETCH(bool, withCosts);
        const QJsonObject own{{u"title"_s, u"Answer only"_s},
                              {u"text"_s, u"Not shown here."_s},
                              {u"category"_s, u"OTHER"_s}};
        const QJsonObject answer =
            changed(m_answer, {{u"importantInfo"_s, QJsonArray{own, own, own, own, own, own}}});
        Booking booked;
        booked.book(test::bytesOf(answer), withCosts);
        QVERIFY(booked.checkout.hasReservation());
        QVERIFY(booked.costs.hasCosts());
        const QList<ImportantInfo> expected = booked.costs.costs()->importantInfo;
        QVERIFY(!expected.isEmpty() && expected.size() != 6);
        OnScreen on(booked);
        QVERIFY(on.show());
        QuickHarness &harness = on.harness;

        QVERIFY(harness.tap(u"importantInfoLink"_s));
        QQuickItem *sheet = harness.waitFor(u"importantInfoSheet"_s);
        QVERIFY(sheet);
        // Settled in place, so that its close button is where a tap finds it.
        QObject *popup = showingSheet(on.host);
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        if (withCosts) {
            const QList<QQuickItem *> rows = QuickHarness::findAll(sheet, u"importantInfoRow"_s);
            QCOMPARE(rows.size(), expected.size());
            QVERIFY(!QuickHarness::findItem(sheet, u"importantInfoPlaceholder"_s));
        } else {
            QVERIFY(!QuickHarness::findItem(sheet, u"importantInfoPlaceholder"_s));
            QVERIFY(!QuickHarness::findItem(sheet, u"importantInfoRow"_s));
            QQuickItem *message = QuickHarness::findItem(sheet, u"importantInfoFailureMessage"_s);
            QVERIFY(message);
            QCOMPARE(message->property("text").toString(), u"An unexpected error occurred."_s);
        }
        harness.screenshot(u"confirmation-important-info-"_s
                           + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        QVERIFY(harness.tap(u"importantInfoCloseButton"_s));
        QTRY_VERIFY(
            !QuickHarness::findItem(harness.window().contentItem(), u"importantInfoSheet"_s));
    }

    // The service took the booking but its answer could not be read: the screen says that the
    // booking is made and names it, rather than stand empty.
    void bookedButUnreadable()
    {
        Booking booked;
        booked.book(R"({"confirmationId":"TRV-55501234","vehicle":7})");
        QVERIFY(!booked.checkout.hasReservation());
        QCOMPARE(booked.checkout.bookingState(), CheckoutViewModel::BookingState::Booked);
        OnScreen on(booked);
        QVERIFY(on.show());
        QuickHarness &harness = on.harness;
        QQuickItem *host = on.host;
        QVERIFY(!QuickHarness::findItem(host, u"confirmationScroll"_s));
        QCOMPARE(textOf(host, u"bookedUnreadText"_s), booked.confirmation->message());
        QVERIFY(booked.confirmation->message().startsWith(u"Your booking has been made"_s));
        QCOMPARE(textOf(host, u"bookedUnreadId"_s), u"Booking ID: TRV-55501234"_s);
        harness.screenshot(u"confirmation-unreadable"_s);

        // Without a booking at all the screen is empty, and does not fail.
        on.host->setProperty("booking", QVariant::fromValue<BookingConfirmation *>(nullptr));
        QVERIFY(harness.showAndSettle());
        QVERIFY(!QuickHarness::findItem(host, u"bookedUnreadNote"_s));
        QVERIFY(!QuickHarness::findItem(host, u"confirmationScroll"_s));
    }

private:
    QJsonObject m_answer;
};

QTEST_MAIN(TestConfirmationScreen)
#include "tst_confirmationscreen.moc"
