#include "BookingStandin.h"
#include "BookingTestData.h"
#include "QuickHarness.h"
#include "TestEnvironment.h"
#include "features/checkout/BrandColor.h"
#include "features/checkout/CheckoutViewModel.h"
#include "features/summary/CostsViewModel.h"
#include "models/booking/CostsAPIService.h"
#include "models/booking/CostsSummary.h"
#include "network/NetworkError.h"
#include "network/NetworkManager.h"
#include "shell/Localized.h"
#include "shell/UserDefaultsService.h"

#include <QFile>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tarvo;

using Field = DriverDetailsField;
using State = CheckoutViewModel::BookingState;

namespace {

// Every message logged while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                               const QString &line) { s_lines.append(line); });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QString text() const { return s_lines.join(u'\n'); }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// A traveller's checkout against the stand-in: a session, one search, a service of its own.
struct Checkout
{
    Checkout()
    {
        UserDefaultsService::shared().setTarvoSessionId(booking.session);
        UserDefaultsService::shared().setPtid(booking.ptid);
    }

    void preReserve(int offer = 1) { preReserve(viewModel, offer); }
    void preReserve(CheckoutViewModel &vm, int offer = 1)
    {
        test::await(
            vm.preReservation(booking.referenceAvail, booking.offerReference(offer), {}, 50));
    }

    // Types the driver as the form would, leaving each field, and ticks the boxes asked for.
    void fillAndConsent() { fillAndConsent(viewModel); }
    static void fillAndConsent(CheckoutViewModel &vm)
    {
        const QList<std::pair<Field, QString>> typed{
            {Field::FirstName, u"Anne"_s},        {Field::LastName, u"Byrne"_s},
            {Field::Email, u"anne@example.ie"_s}, {Field::DialingCode, u"353"_s},
            {Field::PhoneNo, u"871234567"_s},     {Field::FlightDetail, u"EI 123"_s}};
        for (const auto &[field, text] : typed) {
            vm.setFieldText(field, text);
            vm.validate(field, vm.fieldText(field));
        }
        vm.setTermsAndConditionChecked(true);
        vm.setPrivacyConditionsChecked(vm.showsPrivacyConsent());
    }

    // A checkout of `car` through the same service, held and filled in; shown by `journey` in
    // `view`, or a view of its own without either.
    std::unique_ptr<CheckoutViewModel> another(const QString &car, int offer = 1,
                                               QObject *journey = nullptr, QObject *view = nullptr)
    {
        auto vm = std::make_unique<CheckoutViewModel>(service);
        vm->setJourney(journey);
        vm->setView(view);
        vm->setCar(car);
        preReserve(*vm, offer);
        fillAndConsent(*vm);
        return vm;
    }

    // A checkout of `car` whose booking went out and whose answer was lost once the service had
    // booked: it has told its traveller that the car may be booked. Null if it did not.
    std::unique_ptr<CheckoutViewModel> answerLost(const QString &car, QObject *journey = nullptr,
                                                  QObject *view = nullptr)
    {
        auto vm = another(car, 1, journey, view);
        booking.standin.server.setFault(u"/makeRes"_s, standin::FaultMode::resetAfterActing);
        vm->book();
        const bool told = waitForState(*vm, State::OutcomeUnknown);
        booking.standin.server.clearFaults();
        return told ? std::move(vm) : nullptr;
    }

    // Book, or hold again and book, on a car that may be booked already: asked first, the
    // traveller answers a moment later.
    static void answerKnowingly(CheckoutViewModel &vm, bool holdAgain = false)
    {
        const State asking = holdAgain ? State::AskingToHoldAgain : State::AskingToBookAgain;
        holdAgain ? vm.holdAgainAndBook() : vm.book();
        QCOMPARE(vm.bookingState(), asking);
        QTest::qWait(1100);
        holdAgain ? vm.holdAgainAndBook() : vm.book();
    }

    QList<standin::RecordedRequest> reservations() const
    {
        return booking.requestsTo(u"/makeRes"_s);
    }

    bool waitForState(State state) { return waitForState(viewModel, state); }
    // Holds, fills in and books, the service answering `status` with `answer`; true once the
    // checkout has settled in `settled`.
    bool bookAnswered(int status, const QByteArray &answer, State settled)
    {
        preReserve();
        fillAndConsent();
        booking.standin.server.setNextStatus(status, answer);
        viewModel.book();
        return waitForState(settled);
    }
    static bool waitForState(CheckoutViewModel &vm, State state)
    {
        QSignalSpy changes(&vm, &CheckoutViewModel::bookingStateChanged);
        while (vm.bookingState() != state) {
            if (!changes.wait(20'000))
                return false;
        }
        return true;
    }

    test::IsolatedSettings settings;
    test::BookingStandin booking;
    CheckoutService service;
    CheckoutViewModel viewModel{service};
};

QByteArray preResAnswer(bool optIn, bool withDocument)
{
    QJsonObject answer{{u"currency"_s, u"EUR"_s},
                       {u"amount"_s, 50},
                       {u"paymentImpl"_s, u"PAYLATER"_s},
                       {u"privacyPolicyOptIn"_s, optIn}};
    if (withDocument) {
        answer.insert(u"privacyTerms"_s,
                      QJsonObject{{u"content"_s, u"HTML"_s},
                                  {u"url"_s, u"https://docs.example.test/privacy.html"_s},
                                  {u"informationType"_s, u"GENERAL"_s}});
    }
    return test::bytesOf(answer);
}

QCoro::Task<QByteArray> fetch(QString url)
{
    QByteArray method("GET");
    QUrl address(url);
    Headers headers;
    co_return co_await NetworkManager::shared().sendJSONRequest(address, method, headers);
}

// The reservation body of the driver the tests type: the offer and its reference, the
// driver's texts as typed, nothing else.
QJsonObject bookingBody(const QString &referenceAvail, const QString &reference)
{
    return QJsonObject{
        {u"referenceAvail"_s, referenceAvail}, {u"reference"_s, reference},
        {u"firstName"_s, u"Anne"_s},           {u"lastName"_s, u"Byrne"_s},
        {u"email"_s, u"anne@example.ie"_s},    {u"dialingCode"_s, u"353"_s},
        {u"phoneNo"_s, u"871234567"_s},        {u"flightDetail"_s, u"EI 123"_s},
    };
}

} // namespace

class TestCheckoutViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newCheckout()
    {
        CheckoutService service;
        CheckoutViewModel checkout(service);
        QCOMPARE(checkout.bookingState(), State::Idle);
        QVERIFY(!checkout.isLoading());
        QVERIFY(!checkout.isDriverFormValid());
        QVERIFY(!checkout.areTermsAccepted());
        QVERIFY(!checkout.canBook());
        QVERIFY(!checkout.hasReservation());
        QVERIFY(!checkout.hasVendorTermsAndConditions());
        QVERIFY(!checkout.showsPrivacyConsent());
        QCOMPARE(checkout.errorState()->count(), 0);
        QCOMPARE(checkout.loyaltyAccounts(), LoyaltyAccounts());
        QCOMPARE(checkout.bookingMessage(), QString());
    }

    // The privacy box is asked for whenever the vendor opts in, so it can always be ticked.
    void consentFollowsThePreReservation_data()
    {
        QTest::addColumn<bool>("preReserved");
        QTest::addColumn<bool>("optIn");
        QTest::addColumn<bool>("document");
        QTest::addColumn<bool>("privacyBox");
        QTest::addColumn<bool>("vendorPrivacyLinked");
        QTest::newRow("no answer yet") << false << false << false << false << false;
        QTest::newRow("no opt-in") << true << false << true << false << true;
        QTest::newRow("opt-in with a document") << true << true << true << true << true;
        QTest::newRow("opt-in without a document") << true << true << false << true << false;
    }

    void consentFollowsThePreReservation()
    {
        QFETCH(bool, preReserved);
        QFETCH(bool, optIn);
        QFETCH(bool, document);
        QFETCH(bool, privacyBox);
        QFETCH(bool, vendorPrivacyLinked);
        Checkout checkout;
        CheckoutViewModel &vm = checkout.viewModel;
        vm.setVendorName(u"Alder "_s);
        if (preReserved) {
            checkout.booking.standin.server.setNextStatus(200, preResAnswer(optIn, document));
            checkout.preReserve();
            QCOMPARE(vm.vendorTermsAndConditions()->privacyTerms.has_value(), document);
        }
        QCOMPARE(vm.showsPrivacyConsent(), privacyBox);
        QCOMPARE(vm.termsText().contains(u"TarvoPP://"_s), !optIn);
        QCOMPARE(vm.privacyText().contains(u"VendorPP://"_s), vendorPrivacyLinked);

        vm.setPrivacyConditionsChecked(true);
        QVERIFY(!vm.areTermsAccepted()); // the terms box is always needed
        vm.setPrivacyConditionsChecked(false);
        vm.setTermsAndConditionChecked(true);
        QCOMPARE(vm.areTermsAccepted(), !privacyBox);
        vm.setPrivacyConditionsChecked(true);
        QVERIFY(vm.areTermsAccepted());
    }

    void failedPreReservationKeepsTheTerms()
    {
        Checkout checkout;
        checkout.booking.standin.server.setNextStatus(200, preResAnswer(true, true));
        checkout.preReserve();
        const auto kept = checkout.viewModel.vendorTermsAndConditions();
        checkout.booking.standin.server.setNextStatus(500, "{\"message\":\"down\"}");
        QSignalSpy states(&checkout.viewModel, &CheckoutViewModel::bookingStateChanged);
        QVERIFY_THROWS_EXCEPTION(NetworkError, checkout.preReserve());
        QCOMPARE(checkout.viewModel.vendorTermsAndConditions(), kept);
        QCOMPARE(states.count(), 0);
    }

    // The book button follows the form: enabled once valid and agreed, and again disabled as
    // soon as a field shows an error.
    void bookabilityIsAnnounced()
    {
        Checkout checkout;
        checkout.preReserve();
        QSignalSpy bookable(&checkout.viewModel, &CheckoutViewModel::canBookChanged);
        checkout.fillAndConsent();
        QVERIFY(checkout.viewModel.canBook());
        QCOMPARE(bookable.count(), 1);
        checkout.viewModel.setFieldText(Field::Email, u"anne@"_s);
        checkout.viewModel.validate(Field::Email, u"anne@"_s);
        QVERIFY(!checkout.viewModel.canBook());
        QCOMPARE(bookable.count(), 2);
    }

    // Two taps while the answer is awaited make one reservation, with exactly the driver's
    // details and the pre-reserved offer: no loyalty number, no consent, no payment.
    void bookingSendsOneReservation()
    {
        Checkout checkout;
        CheckoutViewModel &vm = checkout.viewModel;
        checkout.preReserve(2);
        const QString preReserved = test::bodyOf(checkout.booking.requestsTo(u"/preRes"_s)[0])
                                        .value(u"reference"_s)
                                        .toString();
        checkout.fillAndConsent();
        vm.setPartnerLoyaltyNumber(u"FF123456"_s);
        vm.setSupplierLoyaltyNumber(u"CR-99"_s);
        QVERIFY(vm.canBook());

        checkout.booking.standin.server.setDelay(200ms);
        QSignalSpy made(&vm, &CheckoutViewModel::reservationMade);
        vm.book();
        QCOMPARE(vm.bookingState(), State::Booking);
        QVERIFY(vm.isLoading());
        QVERIFY(!vm.canBook());
        vm.book();
        QVERIFY(checkout.waitForState(State::Booked));
        QCOMPARE(made.count(), 1);
        QVERIFY(!vm.isLoading());
        QVERIFY(vm.hasReservation());
        QVERIFY(vm.confirmationId().startsWith(u"TRV-"_s));
        QCOMPARE(vm.confirmationId(), vm.reservation()->confirmationID);
        QCOMPARE(vm.bookingMessage(),
                 u"Your booking has been made. Booking ID: "_s + vm.confirmationId());

        const auto sent = checkout.reservations();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].status, 200);
        const QJsonObject expected = bookingBody(checkout.booking.referenceAvail, preReserved);
        QCOMPARE(test::bodyOf(sent[0]), expected);

        // Booked: neither the button nor a direct call books this pre-reservation again.
        QVERIFY(!vm.canBook());
        vm.book();
        QVERIFY_THROWS_EXCEPTION(CheckoutError, test::await(vm.makeReservation()));
        QCOMPARE(vm.bookingState(), State::Booked);
        QVERIFY(vm.hasReservation());
        QCOMPARE(checkout.reservations().size(), 1);
    }

    // An offer whose rate includes no protection, booked without choosing one: the
    // pre-reservation names only the chosen extras, or no reference at all without them, and
    // the reservation books what was held.
    void bookingWithoutProtection_data()
    {
        QTest::addColumn<bool>("withExtra");
        QTest::addColumn<QByteArray>("held"); // the JSON the references hold
        QTest::newRow("one extra")
            << true << QByteArray(R"({"extraReferences":[{"quantity":1,"reference":"XR.GPS"}]})");
        QTest::newRow("no extra") << false << QByteArray(R"({"extraReferences":[]})");
    }

    void bookingWithoutProtection()
    {
        QFETCH(bool, withExtra);
        QFETCH(QByteArray, held);
        Checkout checkout;
        CheckoutViewModel &vm = checkout.viewModel;
        test::BookingStandin &booking = checkout.booking;
        const int offer = booking.offerOf(u"FJRD"_s);
        QVERIFY(offer >= 0);
        CostsAPIService costsService;
        const CostsSummary costs(test::await(costsService.requestCosts(
            booking.referenceAvail, booking.offerReference(offer), booking.session, booking.ptid)));
        QVERIFY(!costs.bundles.isEmpty());
        for (const ExtrasBundle &bundle : costs.bundles)
            QVERIFY(!bundle.isIncludedInRate());
        QVERIFY(costs.mileagePlans.isEmpty()); // unlimited: no mileage plan rides along

        double total = costs.rentalSummary.totalPrice.cost.amount;
        QVariantList extras;
        if (withExtra) {
            Extra gps = costs.extras[0];
            QCOMPARE(gps.reference.value_or(QString()), u"XR.GPS"_s);
            gps.quantity = 1;
            total += gps.extraPrice.cost.amount;
            extras.append(QVariant::fromValue(gps));
        }

        // As the options screen hands it on: no protection chosen, no reference.
        QSignalSpy finished(&vm, &CheckoutViewModel::preReservationFinished);
        vm.continueToCheckout(booking.referenceAvail, QVariant(), extras, total);
        QVERIFY(finished.wait(20'000));
        QCOMPARE(finished[0][0].toBool(), true);
        checkout.fillAndConsent();
        QVERIFY(vm.canBook());
        vm.book();
        QVERIFY(checkout.waitForState(State::Booked));
        QVERIFY(vm.confirmationId().startsWith(u"TRV-"_s));
        QVERIFY(!vm.reservation()->hasBundle());
        QCOMPARE(vm.reservation()->extras.value_or(QList<Extra>()).size(), withExtra ? 1 : 0);

        const QString reference = QString::fromLatin1(held.toBase64());
        const auto preRes = booking.requestsTo(u"/preRes"_s);
        QCOMPARE(preRes.size(), 1);
        QCOMPARE(preRes[0].status, 200);
        QJsonObject expectedHold{{u"referenceAvail"_s, booking.referenceAvail},
                                 {u"totalAmount"_s, total}};
        if (withExtra)
            expectedHold.insert(u"reference"_s, reference);
        QCOMPARE(test::bodyOf(preRes[0]), expectedHold);
        QVERIFY(std::abs(QJsonDocument::fromJson(preRes[0].answer).object()[u"amount"_s].toDouble()
                         - total)
                < 0.011);

        const auto made = checkout.reservations();
        QCOMPARE(made.size(), 1);
        QCOMPARE(made[0].status, 200);
        const QJsonObject expectedBooking = bookingBody(booking.referenceAvail, reference);
        QCOMPARE(test::bodyOf(made[0]), expectedBooking);
    }

    // The chosen bundle's rate reference goes to "/preRes" as the screen hands it over, the
    // empty text included; only no bundle reference at all sends none. With an extra, an empty
    // reference holds no offer, as a missing one: the extra goes on its own. Each is held and
    // booked, the reservation naming the offer as the pre-reservation did.
    void screenHandsTheRateReferenceOnAsItIs_data()
    {
        QTest::addColumn<QString>("handed"); // as the screen's script hands it on
        QTest::addColumn<bool>("withExtra");
        QTest::addColumn<QString>("sent");
        QTest::newRow("none") << u"null"_s << false << u"nothing"_s;
        QTest::newRow("empty") << uR"("")"_s << false << u"the empty text"_s;
        QTest::newRow("a bundle's") << u"bundle"_s << false << u"the bundle's"_s;
        QTest::newRow("none, an extra") << u"null"_s << true << u"the extra alone"_s;
        QTest::newRow("empty, an extra") << uR"("")"_s << true << u"the extra alone"_s;
    }
    void screenHandsTheRateReferenceOnAsItIs()
    {
        QFETCH(QString, handed);
        QFETCH(bool, withExtra);
        QFETCH(QString, sent);
        Checkout checkout;
        CheckoutViewModel &vm = checkout.viewModel;
        test::BookingStandin &booking = checkout.booking;
        const int offer = 1;
        CostsAPIService costsService;
        const CostsSummary costs(test::await(costsService.requestCosts(
            booking.referenceAvail, booking.offerReference(offer), booking.session, booking.ptid)));
        const QString bundle = costs.bundles.at(1).rateReferenceText();
        QVERIFY(!bundle.isEmpty());
        QVariantList extras;
        if (withExtra) {
            Extra gps = costs.extras[0];
            QCOMPARE(gps.reference.value_or(QString()), u"XR.GPS"_s);
            gps.quantity = 1;
            extras.append(QVariant::fromValue(gps));
        }
        const QString extraAlone = QString::fromLatin1(
            QByteArray(R"({"extraReferences":[{"quantity":1,"reference":"XR.GPS"}]})").toBase64());
        const QHash<QString, QJsonValue> references{
            {u"nothing"_s, QJsonValue(QJsonValue::Undefined)},
            {u"the empty text"_s, QJsonValue(u""_s)},
            {u"the bundle's"_s, QJsonValue(bundle)},
            {u"the extra alone"_s, QJsonValue(extraAlone)}};
        const QJsonValue reference = references.value(sent);

        QJSEngine engine;
        QJSEngine::setObjectOwnership(&vm, QJSEngine::CppOwnership);
        engine.globalObject().setProperty(u"checkout"_s, engine.newQObject(&vm));
        engine.globalObject().setProperty(u"referenceAvail"_s, booking.referenceAvail);
        engine.globalObject().setProperty(u"bundle"_s, bundle);
        engine.globalObject().setProperty(u"extras"_s, engine.toScriptValue(extras));
        QSignalSpy finished(&vm, &CheckoutViewModel::preReservationFinished);
        const QJSValue called = engine.evaluate(
            u"checkout.continueToCheckout(referenceAvail, %1, extras, 50)"_s.arg(handed));
        QVERIFY2(!called.isError(), qPrintable(called.toString()));
        // A failure before anything is sent finishes at once.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20'000);
        QCOMPARE(finished[0][0].toBool(), true);

        const auto preRes = booking.requestsTo(u"/preRes"_s);
        QCOMPARE(preRes.size(), 1);
        const QJsonObject body = test::bodyOf(preRes[0]);
        QCOMPARE(body.contains(u"reference"_s), !reference.isUndefined());
        QCOMPARE(body.value(u"reference"_s), reference);
        QCOMPARE(preRes[0].status, 200);

        checkout.fillAndConsent();
        QVERIFY(vm.canBook());
        vm.book();
        QVERIFY(checkout.waitForState(State::Booked));
        QCOMPARE(vm.reservation()->extras.value_or(QList<Extra>()).size(), withExtra ? 1 : 0);
        const auto made = checkout.reservations();
        QCOMPARE(made.size(), 1);
        QCOMPARE(made[0].status, 200);
        // A reservation always names the offer: held by no reference, by the empty list of
        // extras.
        const QString booked =
            reference.isUndefined()
                ? QString::fromLatin1(QByteArray(R"({"extraReferences":[]})").toBase64())
                : reference.toString();
        QCOMPARE(test::bodyOf(made[0]), bookingBody(booking.referenceAvail, booked));
    }

    // A refused reservation shows a short message and may be tried again; the log names the
    // endpoint, status and kind, never the answer or the driver.
    void failedBookingCanBeRetried()
    {
        Checkout checkout;
        CheckoutViewModel &vm = checkout.viewModel;
        checkout.preReserve();
        checkout.fillAndConsent();
        checkout.booking.standin.server.setNextStatus(
            500, "{\"message\":\"ledger down\",\"driver\":\"anne@example.ie\"}");
        {
            LogCapture log;
            vm.book();
            QVERIFY(checkout.waitForState(State::Failed));
            QVERIFY2(log.text().contains(u"/makeRes"_s), qPrintable(log.text()));
            QVERIFY2(log.text().contains(u"500"_s), qPrintable(log.text()));
            QVERIFY2(log.text().contains(u"serverError"_s), qPrintable(log.text()));
            QVERIFY2(!log.text().contains(u"ledger down"_s), qPrintable(log.text()));
            QVERIFY2(!log.text().contains(u"anne"_s, Qt::CaseInsensitive), qPrintable(log.text()));
            QVERIFY2(!log.text().contains(u"Byrne"_s), qPrintable(log.text()));
        }
        QCOMPARE(vm.bookingMessage(), u"We could not make your booking. Please try again."_s);
        QVERIFY(!vm.hasReservation());
        QVERIFY(!vm.isLoading());
        QVERIFY(vm.canBook());

        vm.book();
        QVERIFY(checkout.waitForState(State::Booked));
        QVERIFY(vm.hasReservation());
        // Said here too, for when its confirmation has gone.
        QCOMPARE(vm.bookingMessage(),
                 u"Your booking has been made. Booking ID: "_s + vm.confirmationId());
        QCOMPARE(checkout.reservations().size(), 2);
    }

    void unreadableConfirmationIsABookingMade_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("confirmationId");
        QTest::newRow("identifier readable")
            << QByteArray("{\"confirmationId\":\"TRV-77\"}") << u"TRV-77"_s;
        QTest::newRow("not JSON") << QByteArray("<html>ok</html>") << QString();
        QTest::newRow("identifier not text") << QByteArray("{\"confirmationId\":77}") << QString();
        QTest::newRow("identifier too long")
            << "{\"confirmationId\":\"" + QByteArray(65, 'X') + "\"}" << QString();
    }

    void unreadableConfirmationIsABookingMade()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, confirmationId);
        Checkout checkout;
        CheckoutViewModel &vm = checkout.viewModel;
        checkout.preReserve();
        checkout.fillAndConsent();
        checkout.booking.standin.server.setNextStatus(200, answer);
        QSignalSpy made(&vm, &CheckoutViewModel::reservationMade);
        vm.book();
        QVERIFY(checkout.waitForState(State::Booked));
        QCOMPARE(made.count(), 1);
        QVERIFY(!vm.hasReservation());
        QCOMPARE(vm.confirmationId(), confirmationId);
        QVERIFY(vm.bookingMessage().startsWith(u"Your booking has been made"_s));
        QVERIFY(!vm.canBook());
        vm.book();
        QCOMPARE(checkout.reservations().size(), 1);
    }

    // A new pre-reservation is a new booking to make.
    void newPreReservationOpensANewBooking()
    {
        Checkout checkout;
        checkout.preReserve();
        checkout.fillAndConsent();
        checkout.viewModel.book();
        QVERIFY(checkout.waitForState(State::Booked));
        checkout.preReserve();
        QCOMPARE(checkout.viewModel.bookingState(), State::Idle);
        QVERIFY(checkout.viewModel.hasReservation()); // the last answer stays
        QVERIFY(checkout.viewModel.canBook());
    }

    // A booking that went out with no answer may have gone through: each new hold of the car
    // says so, until the service confirms a booking of it. A refusal of a later try says nothing
    // of the earlier one.
    void mayBeBookedUntilAConfirmation_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<State>("settled");
        QTest::newRow("no answer since") << 0 << QByteArray() << State::OutcomeUnknown;
        QTest::newRow("booked") << -1 << QByteArray() << State::Booked;
        QTest::newRow("booked, answer unreadable")
            << 200 << QByteArray("<html>ok</html>") << State::Booked;
        QTest::newRow("refused") << 500 << QByteArray("{\"message\":\"no\"}")
                                 << State::OutcomeUnknown;
    }

    void mayBeBookedUntilAConfirmation()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(State, settled);
        Checkout checkout;
        CheckoutViewModel &vm = checkout.viewModel;
        checkout.preReserve();
        checkout.fillAndConsent();
        checkout.booking.standin.server.setFault(u"/makeRes"_s, standin::FaultMode::reset);
        vm.book();
        QVERIFY(checkout.waitForState(State::OutcomeUnknown));
        checkout.booking.standin.server.clearFaults();
        QVERIFY(vm.mayBeBooked());

        checkout.preReserve();
        QCOMPARE(vm.bookingState(), State::OutcomeUnknown);
        QVERIFY(vm.bookingMessage().startsWith(u"We could not tell whether your booking"_s));
        QVERIFY(vm.mayBeBooked());
        if (status != 0) {
            if (status > 0)
                checkout.booking.standin.server.setNextStatus(status, answer);
            // Book asks first, and a second call on the heels of the first is no answer: only
            // one a moment later sends.
            const qsizetype sent = checkout.reservations().size();
            vm.book();
            QCOMPARE(vm.bookingState(), State::AskingToBookAgain);
            QVERIFY(vm.bookingMessage().startsWith(u"Your earlier attempt may have booked"_s));
            // However long a busy machine takes, this call counts as on top of the first.
            CheckoutViewModel::setBookAgainPause(std::chrono::hours(1));
            vm.book();
            CheckoutViewModel::setBookAgainPause(std::nullopt);
            QTest::qWait(200);
            QCOMPARE(vm.bookingState(), State::AskingToBookAgain);
            QCOMPARE(checkout.reservations().size(), sent);
            QTest::qWait(1000);
            vm.book();
            QVERIFY(checkout.waitForState(settled));
            QCOMPARE(checkout.reservations().size(), sent + 1);
        }
        QCOMPARE(vm.mayBeBooked(), settled == State::OutcomeUnknown);
        checkout.preReserve();
        QCOMPARE(vm.bookingState(),
                 settled == State::OutcomeUnknown ? State::OutcomeUnknown : State::Idle);
        if (settled == State::OutcomeUnknown)
            QVERIFY(vm.bookingMessage().startsWith(u"We could not tell whether your booking"_s));
    }

    // Whether an error answer settles a booking: the service's own refusal does, whatever its
    // status; a gateway's page in front of the service does not, as the service may have booked
    // behind it. A failure is owed to the traveller unless the checkout was on screen.
    void errorAnswersSettleOnlyFromTheService_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<State>("settled");
        QTest::addColumn<bool>("onScreen");
        const QByteArray service = R"({"name":"BadGateway","message":"upstream down",)"
                                   R"("userMessage":"Try again","traceId":"t-1"})";
        const QByteArray page = "<html><body><h1>502 Bad Gateway</h1></body></html>";
        QTest::newRow("500, the service's") << 500 << service << State::Failed << true;
        QTest::newRow("500, a page") << 500 << page << State::Failed << false;
        QTest::newRow("502, the service's") << 502 << service << State::Failed << false;
        QTest::newRow("502, a gateway's page") << 502 << page << State::OutcomeUnknown << true;
        QTest::newRow("504, a gateway's page")
            << 504 << QByteArray("<html>504 Gateway Time-out</html>") << State::OutcomeUnknown
            << false;
        QTest::newRow("504, no body") << 504 << QByteArray() << State::OutcomeUnknown << true;
        QTest::newRow("503, a page") << 503 << page << State::Failed << true;
    }

    void errorAnswersSettleOnlyFromTheService()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(State, settled);
        QFETCH(bool, onScreen);
        Checkout checkout;
        CheckoutViewModel &vm = checkout.viewModel;
        BookingLedger &ledger = checkout.service.ledger();
        vm.setIsShown(onScreen);
        QVERIFY(checkout.bookAnswered(status, answer, settled));
        QCOMPARE(vm.mayBeBooked(), settled == State::OutcomeUnknown);
        QCOMPARE(vm.canHoldAgain(), false);
        QCOMPARE(ledger.hasOwedFailure(), !onScreen);
        if (!onScreen) {
            QCOMPARE(ledger.owedFailure(), vm.bookingMessage());
            // Back on screen, the checkout itself tells it.
            vm.setIsShown(true);
            QVERIFY(!ledger.hasOwedFailure());
        }
        QVERIFY(!ledger.owedConfirmation());
        QCOMPARE(checkout.reservations().size(), 1);
    }

    // What a booking's outcome leaves to say, on the checkout or owed to a later screen, is
    // said in the language of the moment it is read, not of the moment it came.
    void keptMessagesFollowTheLanguage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<State>("settled");
        QTest::addColumn<QString>("german");
        QTest::newRow("refused") << 500 << QByteArray(R"({"name":"Error","message":"no"})")
                                 << State::Failed
                                 << u"Ihre Buchung konnte nicht durchgeführt werden."_s;
        QTest::newRow("no answer of the service's")
            << 504 << QByteArray() << State::OutcomeUnknown
            << u"Wir konnten nicht feststellen, ob Ihre Buchung erfolgt ist."_s;
        QTest::newRow("booked, the answer unreadable")
            << 200 << QByteArray(R"({"confirmationId":"TRV-55501234","vehicle":7})")
            << State::Booked << u"Ihre Buchung ist erfolgt, die Details können aber nicht"_s;
    }
    void keptMessagesFollowTheLanguage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(State, settled);
        QFETCH(QString, german);
        const QLocale before;
        const auto restore = qScopeGuard([&before] { Localized::setLocale(before); });
        Localized::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        Checkout checkout;
        CheckoutViewModel &vm = checkout.viewModel;
        BookingLedger &ledger = checkout.service.ledger();
        const auto kept = [&] {
            BookingConfirmation *confirmation = ledger.owedConfirmation();
            return confirmation ? confirmation->message() : ledger.owedFailure();
        };
        // Off screen: the ledger keeps what the traveller is owed.
        vm.setIsShown(false);
        QVERIFY(checkout.bookAnswered(status, answer, settled));
        QVERIFY(!vm.bookingMessage().startsWith(german));
        QVERIFY(!kept().isEmpty());
        QVERIFY(!kept().startsWith(german));

        Localized::setLocale(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY2(vm.bookingMessage().startsWith(german), qPrintable(vm.bookingMessage()));
        QVERIFY2(kept().startsWith(german), qPrintable(kept()));
        if (BookingConfirmation *confirmation = ledger.owedConfirmation())
            ledger.confirmationShown(confirmation);
        vm.setIsShown(true);
    }

    // The doubt belongs to the car, not to the checkout that met it: a later checkout of the
    // same car says so, another car's does not, and only a confirmation of the car settles it.
    void theDoubtOutlivesItsCheckout()
    {
        Checkout checkout;
        auto first = checkout.another(u"car A"_s);
        checkout.booking.standin.server.setFault(u"/makeRes"_s, standin::FaultMode::reset);
        first->book();
        QVERIFY(Checkout::waitForState(*first, State::OutcomeUnknown));
        checkout.booking.standin.server.clearFaults();
        first.reset();

        const auto other = checkout.another(u"car B"_s, 2);
        QCOMPARE(other->bookingState(), State::Idle);
        QVERIFY(!other->mayBeBooked());

        const auto again = checkout.another(u"car A"_s);
        QCOMPARE(again->bookingState(), State::OutcomeUnknown);
        QVERIFY(again->bookingMessage().startsWith(u"We could not tell whether your booking"_s));
        // A gateway's failure and a refusal of the next tries leave it in doubt. Each try is
        // the traveller's answer to the question whether to book again.
        const auto bookAgain = [&] { Checkout::answerKnowingly(*again); };
        checkout.booking.standin.server.setNextStatus(504, "<html>Gateway Time-out</html>");
        bookAgain();
        QVERIFY(Checkout::waitForState(*again, State::Booking));
        QVERIFY(Checkout::waitForState(*again, State::OutcomeUnknown));
        checkout.booking.standin.server.setNextStatus(
            500, R"({"name":"InternalServerError","message":"no","userMessage":"","traceId":""})");
        bookAgain();
        QVERIFY(Checkout::waitForState(*again, State::Booking));
        QVERIFY(Checkout::waitForState(*again, State::OutcomeUnknown));
        QVERIFY(again->mayBeBooked());
        // The hold has lapsed meanwhile: holding it again is not offered.
        checkout.booking.standin.server.forgetPreReservations();
        bookAgain();
        QVERIFY(Checkout::waitForState(*again, State::HoldLapsed));
        QVERIFY(!again->canHoldAgain());
        QVERIFY(again->bookingMessage().contains(u"Your earlier attempt may have booked it"_s));

        const auto confirmed = checkout.another(u"car A"_s);
        QCOMPARE(confirmed->bookingState(), State::OutcomeUnknown);
        Checkout::answerKnowingly(*confirmed);
        QVERIFY(Checkout::waitForState(*confirmed, State::Booked));
        QVERIFY(!again->mayBeBooked());
        QCOMPARE(checkout.service.ledger().owedConfirmation()->confirmationId(),
                 confirmed->confirmationId());
        QCOMPARE(checkout.reservations().size(), 5);
    }

    // A checkout that told its traveller the car may be booked asks before Book, or "Hold again
    // and book" once its hold lapsed, until that traveller answers, though another checkout's
    // confirmation settles the doubt meanwhile: then it says beside the question that the car
    // is booked, and as what. A new hold keeps the question; the answer books once.
    // An answer that meets a hold the other checkout's took the place of holds the car again
    // without a second question, still saying that the car is booked.
    void aQuestionAskedStandsOnceAnotherCheckoutBooks_data()
    {
        QTest::addColumn<bool>("holdLapsed");
        QTest::addColumn<bool>("newHold");
        QTest::newRow("book") << false << true;
        QTest::newRow("book, the answer meets a lapsed hold") << false << false;
        QTest::newRow("hold again and book") << true << false;
    }

    void aQuestionAskedStandsOnceAnotherCheckoutBooks()
    {
        QFETCH(bool, holdLapsed);
        QFETCH(bool, newHold);
        Checkout checkout;
        standin::StandinServer &server = checkout.booking.standin.server;
        auto first = checkout.answerLost(u"car A"_s);
        QVERIFY(first);
        if (holdLapsed) {
            server.forgetPreReservations();
            Checkout::answerKnowingly(*first);
            QVERIFY(Checkout::waitForState(*first, State::HoldLapsed));
            QVERIFY(!first->canHoldAgain());
        }
        QCOMPARE(first->knownBookedMessage(), QString());

        const auto second = checkout.another(u"car A"_s);
        Checkout::answerKnowingly(*second);
        QVERIFY(Checkout::waitForState(*second, State::Booked));
        QVERIFY(!first->mayBeBooked());
        const qsizetype held = checkout.booking.requestsTo(u"/preRes"_s).size();
        const qsizetype sent = checkout.reservations().size();
        const QString known =
            u"This car has been booked: booking ID %1."_s.arg(second->confirmationId());
        QCOMPARE(first->knownBookedMessage(), known);
        QCOMPARE(first->bookingState(), holdLapsed ? State::HoldLapsed : State::OutcomeUnknown);
        {
            // In the language of the moment it is read.
            const QLocale before;
            const auto restore = qScopeGuard([&before] { Localized::setLocale(before); });
            Localized::setLocale(QLocale(QLocale::German, QLocale::Germany));
            QCOMPARE(
                first->knownBookedMessage(),
                u"Dieses Auto wurde gebucht: Buchungsnummer %1."_s.arg(second->confirmationId()));
        }

        // One call, and one on its heels, ask and send nothing.
        const auto act = [&] { holdLapsed ? first->holdAgainAndBook() : first->book(); };
        if (holdLapsed)
            QVERIFY(first->canHoldAgain());
        act();
        QCOMPARE(first->bookingState(),
                 holdLapsed ? State::AskingToHoldAgain : State::AskingToBookAgain);
        QVERIFY(first->bookingMessage().startsWith(u"Your earlier attempt may have booked"_s));
        QCOMPARE(first->knownBookedMessage(), known);
        CheckoutViewModel::setBookAgainPause(std::chrono::hours(1));
        act();
        CheckoutViewModel::setBookAgainPause(std::nullopt);
        QTest::qWait(200);
        QCOMPARE(checkout.booking.requestsTo(u"/preRes"_s).size(), held);
        QCOMPARE(checkout.reservations().size(), sent);

        if (newHold) {
            // Held again (the other checkout's hold took this one's place), it still asks.
            checkout.preReserve(*first);
            QCOMPARE(first->bookingState(), State::OutcomeUnknown);
            QCOMPARE(first->knownBookedMessage(), known);
        }
        Checkout::answerKnowingly(*first, holdLapsed);
        if (!holdLapsed && !newHold) {
            QVERIFY(Checkout::waitForState(*first, State::HoldLapsed));
            QCOMPARE(checkout.reservations().size(), sent);
            QVERIFY(first->canHoldAgain());
            QVERIFY(!first->asksFirst());
            QCOMPARE(first->knownBookedMessage(), known);
            first->holdAgainAndBook();
            QCOMPARE(first->bookingState(), State::Booking);
            QCOMPARE(first->knownBookedMessage(), QString());
        }
        QVERIFY(Checkout::waitForState(*first, State::Booked));
        QCOMPARE(checkout.reservations().size(), sent + 1);
        QCOMPARE(first->knownBookedMessage(), QString());
    }

    // What a checkout told its traveller stays with the car in the view that shows it, not with
    // the checkout: the view's next checkout of the car asks until that traveller answers,
    // though a confirmation settled the doubt meanwhile, and says that the car is booked, and as
    // what. A checkout in a view whose traveller was told nothing neither asks nor says so.
    void whatWasToldStaysInItsView_data()
    {
        QTest::addColumn<bool>("sameView");
        QTest::newRow("the view told") << true;
        QTest::newRow("a view told nothing") << false;
    }

    void whatWasToldStaysInItsView()
    {
        QFETCH(bool, sameView);
        Checkout checkout;
        QObject told;
        QObject booking;
        QObject untold;
        QVERIFY(checkout.answerLost(u"car A"_s, &told));

        const auto other = checkout.another(u"car A"_s, 1, &booking);
        Checkout::answerKnowingly(*other);
        QVERIFY(Checkout::waitForState(*other, State::Booked));
        QVERIFY(!other->mayBeBooked());
        const qsizetype sent = checkout.reservations().size();

        const auto next = checkout.another(u"car A"_s, 1, sameView ? &told : &untold);
        QCOMPARE(next->asksFirst(), sameView);
        QCOMPARE(next->bookingState(), sameView ? State::OutcomeUnknown : State::Idle);
        const auto knownAs = [](const CheckoutViewModel &booked) {
            return u"This car has been booked: booking ID %1."_s.arg(booked.confirmationId());
        };
        QCOMPARE(next->knownBookedMessage(), sameView ? knownAs(*other) : QString());
        if (sameView)
            Checkout::answerKnowingly(*next);
        else
            next->book();
        QVERIFY(Checkout::waitForState(*next, State::Booked));
        QCOMPARE(checkout.reservations().size(), sent + 1);
        // A booking made in the view told answers it: its next checkout of the car books
        // without asking. One made in another view answers nothing there.
        const auto after = checkout.another(u"car A"_s, 1, &told);
        QCOMPARE(after->asksFirst(), !sameView);
        QCOMPARE(after->knownBookedMessage(), sameView ? QString() : knownAs(*next));
    }

    // What a checkout told its traveller is kept for the view, whichever journey it shows: a
    // journey that goes, as a change of flow builds it anew, leaves it to the next one, whose
    // checkout of the car asks and says what is known of it. A view that goes takes it along: a
    // view made afterwards, though it lives where the gone one did, was told nothing.
    void whatWasToldGoesWithTheViewNotTheJourney_data()
    {
        QTest::addColumn<bool>("viewGoes");
        QTest::newRow("the journey goes") << false;
        QTest::newRow("the view goes") << true;
    }

    void whatWasToldGoesWithTheViewNotTheJourney()
    {
        QFETCH(bool, viewGoes);
        Checkout checkout;
        auto view = std::make_unique<QObject>();
        auto journey = std::make_unique<QObject>();
        auto told = checkout.answerLost(u"car A"_s, journey.get(), view.get());
        QVERIFY(told);
        told.reset();
        journey.reset();
        const auto other = checkout.another(u"car A"_s);
        Checkout::answerKnowingly(*other);
        QVERIFY(Checkout::waitForState(*other, State::Booked));

        const auto was = quintptr(view.get());
        std::vector<std::unique_ptr<QObject>> made;
        if (viewGoes) {
            view.reset();
            do
                made.push_back(std::make_unique<QObject>());
            while (quintptr(made.back().get()) != was && made.size() < 64);
        }
        QObject *now = viewGoes ? made.back().get() : view.get();
        QObject nextJourney;
        const auto next = checkout.another(u"car A"_s, 1, &nextJourney, now);
        QCOMPARE(next->asksFirst(), !viewGoes);
        QCOMPARE(next->bookingState(), viewGoes ? State::Idle : State::OutcomeUnknown);
        QCOMPARE(next->knownBookedMessage(),
                 viewGoes
                     ? QString()
                     : u"This car has been booked: booking ID %1."_s.arg(other->confirmationId()));
    }

    // An answer covers the booking of the car known when it was given. Another view that books
    // the car anew meanwhile is news: the checkout says the new booking ID, and asks again
    // before it books or holds the car again, whether the answer met a lapsed hold or a refusal.
    void anAnswerCoversTheBookingKnownWhenGiven_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("the answer meets a lapsed hold") << false;
        QTest::newRow("the answer is refused") << true;
    }

    void anAnswerCoversTheBookingKnownWhenGiven()
    {
        QFETCH(bool, refused);
        Checkout checkout;
        auto first = checkout.answerLost(u"car A"_s);
        QVERIFY(first);
        const auto second = checkout.another(u"car A"_s);
        Checkout::answerKnowingly(*second);
        QVERIFY(Checkout::waitForState(*second, State::Booked));
        const auto knownAs = [](const CheckoutViewModel &booked) {
            return u"This car has been booked: booking ID %1."_s.arg(booked.confirmationId());
        };
        // Answered knowing of the second's booking: refused on a hold of its own, or meeting the
        // lapsed hold the second's took the place of.
        if (refused) {
            checkout.preReserve(*first);
            checkout.booking.standin.server.setNextStatus(500, "{\"message\":\"refused\"}");
        }
        Checkout::answerKnowingly(*first);
        QVERIFY(Checkout::waitForState(*first, refused ? State::Failed : State::HoldLapsed));
        QVERIFY(!first->asksFirst());
        QCOMPARE(first->knownBookedMessage(), knownAs(*second));

        // A checkout in a view told nothing books the car anew.
        const auto third = checkout.another(u"car A"_s);
        third->book();
        QVERIFY(Checkout::waitForState(*third, State::Booked));
        QVERIFY(third->confirmationId() != second->confirmationId());
        const qsizetype held = checkout.booking.requestsTo(u"/preRes"_s).size();
        const qsizetype sent = checkout.reservations().size();
        QVERIFY(first->asksFirst());
        QCOMPARE(first->knownBookedMessage(), knownAs(*third));
        QCOMPARE(first->bookingState(), refused ? State::OutcomeUnknown : State::HoldLapsed);
        refused ? first->book() : first->holdAgainAndBook();
        QCOMPARE(first->bookingState(),
                 refused ? State::AskingToBookAgain : State::AskingToHoldAgain);
        QCOMPARE(first->knownBookedMessage(), knownAs(*third));
        QTest::qWait(200);
        QCOMPARE(checkout.booking.requestsTo(u"/preRes"_s).size(), held);
        QCOMPARE(checkout.reservations().size(), sent);
    }

    // A checkout asks whether to hold the car again, and another checkout's attempt at the car
    // goes without an answer meanwhile: holding it again is no longer offered, and the question
    // gives way to what a lapsed hold in doubt says, whose way on is a new hold. It never stands
    // asking with nothing to answer with.
    void aQuestionToHoldAgainGivesWayToANewDoubt()
    {
        Checkout checkout;
        standin::StandinServer &server = checkout.booking.standin.server;
        auto first = checkout.answerLost(u"car A"_s);
        QVERIFY(first);
        server.forgetPreReservations();
        Checkout::answerKnowingly(*first);
        QVERIFY(Checkout::waitForState(*first, State::HoldLapsed));
        const auto second = checkout.another(u"car A"_s);
        Checkout::answerKnowingly(*second);
        QVERIFY(Checkout::waitForState(*second, State::Booked));
        first->holdAgainAndBook();
        QCOMPARE(first->bookingState(), State::AskingToHoldAgain);
        QVERIFY(first->canHoldAgain());
        QCOMPARE(first->wayOn(), CheckoutViewModel::WayOn::OfferHoldAgain);

        QVERIFY(checkout.answerLost(u"car A"_s));
        QCOMPARE(first->bookingState(), State::HoldLapsed);
        QVERIFY(!first->canHoldAgain());
        // No button, and the hint says the way on is back.
        QCOMPARE(first->wayOn(), CheckoutViewModel::WayOn::OfferWayBack);
        QVERIFY(first->bookingMessage().contains(u"Your earlier attempt may have booked it"_s));
        // The booking ID known before may no longer be the car's latest.
        QCOMPARE(first->knownBookedMessage(), QString());
        const qsizetype sent = checkout.reservations().size();
        first->holdAgainAndBook();
        QCOMPARE(first->bookingState(), State::HoldLapsed);

        // The way on: a new hold, which asks; the answer books.
        checkout.preReserve(*first);
        QCOMPARE(first->bookingState(), State::OutcomeUnknown);
        Checkout::answerKnowingly(*first);
        QVERIFY(Checkout::waitForState(*first, State::Booked));
        QCOMPARE(checkout.reservations().size(), sent + 1);
    }

    // The booking is the kit's once it has gone out: its checkout may go while it is on its
    // way, and the confirmation, with the costs the checkout had, or the failure is kept.
    void aBookingOutlivesItsCheckout_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("booked") << 200;
        QTest::newRow("refused") << 500;
    }

    void aBookingOutlivesItsCheckout()
    {
        QFETCH(int, status);
        Checkout checkout;
        BookingLedger &ledger = checkout.service.ledger();
        CostsViewModel costs;
        test::await(
            costs.fetchCosts(checkout.booking.referenceAvail, checkout.booking.offerReference(1)));
        QVERIFY(costs.hasCosts());
        auto vm = checkout.another(u"car A"_s);
        vm->setCostsViewModel(&costs);
        vm->setIsShown(true);
        if (status != 200)
            checkout.booking.standin.server.setNextStatus(status, "{\"message\":\"no\"}");
        checkout.booking.standin.server.holdAnswers();
        vm->book();
        QVERIFY(ledger.isBookingUnderWay());
        QTRY_COMPARE(checkout.reservations().size(), 1);
        vm.reset();
        checkout.booking.standin.server.releaseAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(!ledger.isBookingUnderWay(), 20'000);
        if (status == 200) {
            BookingConfirmation *confirmation = ledger.owedConfirmation();
            QVERIFY(confirmation);
            QVERIFY(confirmation->hasReservation());
            QVERIFY(!confirmation->confirmationId().isEmpty());
            QVERIFY(confirmation->hasCosts());
            QCOMPARE(confirmation->costsValue().importantInfo.size(),
                     costs.costs()->importantInfo.size());
            QVERIFY(!ledger.hasOwedFailure());
        } else {
            QVERIFY(!ledger.owedConfirmation());
            QCOMPARE(ledger.owedFailure(), u"We could not make your booking. Please try again."_s);
        }
    }

    // Book while another booking is on its way says so and sends nothing; and a checkout whose
    // hold another checkout's hold replaced at the service holds its own car again before it
    // books, never the other's.
    void aSecondBookingWaitsAndBooksItsOwnCar()
    {
        Checkout checkout;
        auto second = checkout.another(u"car B"_s, 2);
        auto first = checkout.another(u"car A"_s, 1);
        checkout.booking.standin.server.holdAnswers();
        first->book();
        QTRY_COMPARE(checkout.reservations().size(), 1);
        second->book();
        QCOMPARE(second->bookingState(), State::Waiting);
        QCOMPARE(second->bookingMessage(),
                 u"Another booking is on its way. Please wait for its outcome before you book "
                 "again."_s);
        QVERIFY(second->canBook());
        checkout.booking.standin.server.releaseAnswers();
        QVERIFY(Checkout::waitForState(*first, State::Booked));
        QCOMPARE(second->bookingState(), State::Idle);

        second->book();
        QVERIFY(Checkout::waitForState(*second, State::HoldLapsed));
        QCOMPARE(checkout.reservations().size(), 1);
        QVERIFY(second->canHoldAgain());
        second->holdAgainAndBook();
        QVERIFY(Checkout::waitForState(*second, State::Booked));
        const QList<standin::RecordedRequest> booked = checkout.reservations();
        QCOMPARE(booked.size(), 2);
        const QJsonObject body = QJsonDocument::fromJson(booked.at(1).body).object();
        QCOMPARE(body.value(u"reference"_s).toString().isEmpty(), false);
        QCOMPARE(second->reservation()->vehicle.name,
                 checkout.booking.avail[u"vehicles"_s][2][u"name"_s].toString());
    }

    // A checkout that waits for another checkout's booking of its car, from Book or from "Hold
    // again and book", says what became of the car once the outcome is known, and tells the
    // view's traveller as such: a booking as a booking known (asked about before the car is
    // booked again, here or by the view's next checkout of it, with no word of a doubt); a
    // refusal, though its own checkout told it; a lost answer, as the doubt it leaves.
    void aWaitingCheckoutSaysTheOutcomeOfItsCar_data()
    {
        QTest::addColumn<bool>("holdAgain");
        QTest::addColumn<int>("outcome");
        QTest::newRow("book, booked") << false << int(State::Booked);
        QTest::newRow("book, refused") << false << int(State::Failed);
        QTest::newRow("book, answer lost") << false << int(State::OutcomeUnknown);
        QTest::newRow("hold again, booked") << true << int(State::Booked);
        QTest::newRow("hold again, refused") << true << int(State::Failed);
        QTest::newRow("hold again, answer lost") << true << int(State::OutcomeUnknown);
    }

    void aWaitingCheckoutSaysTheOutcomeOfItsCar()
    {
        QFETCH(bool, holdAgain);
        QFETCH(int, outcome);
        const auto ended = State(outcome);
        Checkout checkout;
        standin::StandinServer &server = checkout.booking.standin.server;
        QObject view;
        const auto first = checkout.another(u"car A"_s, 1, nullptr, &view);
        // The other holds the car last: this one's hold has lapsed.
        const auto other = checkout.another(u"car A"_s);
        if (holdAgain) {
            first->book();
            QVERIFY(Checkout::waitForState(*first, State::HoldLapsed));
        }
        if (ended == State::Failed)
            server.setFault(u"/makeRes"_s, standin::FaultMode::serverError);
        else if (ended == State::OutcomeUnknown)
            server.setFault(u"/makeRes"_s, standin::FaultMode::resetAfterActing);
        // While the other's booking is on its way: before its answer can come, lost or not.
        server.holdAnswers();
        other->book();
        holdAgain ? first->holdAgainAndBook() : first->book();
        QCOMPARE(first->bookingState(), State::Waiting);
        QTRY_COMPARE(checkout.reservations().size(), 1);
        server.releaseAnswers();
        QVERIFY(Checkout::waitForState(*other, ended));
        server.clearFaults();
        server.holdAnswers(false);

        const QString known =
            u"This car has been booked: booking ID %1."_s.arg(other->confirmationId());
        const QString said = ended == State::Booked ? QString()
                             : ended == State::Failed
                                 ? u"We could not make your booking. Please try again."_s
                                 : u"We could not tell whether your booking was made. Please "
                                   "check your email for a confirmation before you try again."_s;
        const State after = ended == State::Booked ? State::Idle : ended;
        QCOMPARE(first->bookingState(), after);
        QCOMPARE(first->bookingMessage(), said);
        QCOMPARE(first->knownBookedMessage(), ended == State::Booked ? known : QString());
        QCOMPARE(first->asksFirst(), ended != State::Failed);
        if (ended == State::Failed)
            return;

        // The view's next checkout of the car says and asks the same.
        if (ended == State::Booked) {
            const auto next = checkout.another(u"car A"_s, 1, nullptr, &view);
            QCOMPARE(next->bookingState(), State::Idle);
            QCOMPARE(next->bookingMessage(), QString());
            QCOMPARE(next->knownBookedMessage(), known);
            QVERIFY(next->asksFirst());
        }
        // A tap asks, and sends nothing.
        const qsizetype held = checkout.booking.requestsTo(u"/preRes"_s).size();
        first->book();
        QCOMPARE(first->bookingState(), State::AskingToBookAgain);
        QVERIFY(first->bookingMessage().startsWith(u"Your earlier attempt may have booked"_s));
        QCOMPARE(first->knownBookedMessage(), ended == State::Booked ? known : QString());
        QTest::qWait(200);
        QCOMPARE(checkout.reservations().size(), 1);
        QCOMPARE(checkout.booking.requestsTo(u"/preRes"_s).size(), held);

        // Asked, the traveller goes back: what was told stands as it was, a booking known or a
        // doubt, there and in the view's next checkout of the car.
        const QString doubt = ended == State::Booked ? QString() : said;
        first->setIsShown(true);
        first->setIsShown(false);
        QCOMPARE(first->bookingState(),
                 ended == State::Booked ? State::Idle : State::OutcomeUnknown);
        QCOMPARE(first->bookingMessage(), doubt);
        QCOMPARE(first->knownBookedMessage(), ended == State::Booked ? known : QString());
        const auto again = checkout.another(u"car A"_s, 1, nullptr, &view);
        QCOMPARE(again->bookingMessage(), doubt);
        QCOMPARE(again->knownBookedMessage(), ended == State::Booked ? known : QString());
        QVERIFY(again->asksFirst());
    }

    // Told to wait, the traveller goes back before the outcome, and the checkout goes with its
    // screens: the view's next checkout of the car still says a booking of it that was made, and
    // asks before it books; after a refusal it has nothing to say or ask.
    void theWaitOutlivesItsCheckout_data()
    {
        QTest::addColumn<bool>("booked");
        QTest::newRow("booked") << true;
        QTest::newRow("refused") << false;
    }

    void theWaitOutlivesItsCheckout()
    {
        QFETCH(bool, booked);
        Checkout checkout;
        standin::StandinServer &server = checkout.booking.standin.server;
        QObject view;
        auto first = checkout.another(u"car A"_s, 1, nullptr, &view);
        const auto other = checkout.another(u"car A"_s);
        if (!booked)
            server.setFault(u"/makeRes"_s, standin::FaultMode::serverError);
        server.holdAnswers();
        other->book();
        first->book();
        QCOMPARE(first->bookingState(), State::Waiting);
        QTRY_COMPARE(checkout.reservations().size(), 1);
        first.reset();
        server.releaseAnswers();
        QVERIFY(Checkout::waitForState(*other, booked ? State::Booked : State::Failed));
        server.clearFaults();
        server.holdAnswers(false);

        const auto next = checkout.another(u"car A"_s, 1, nullptr, &view);
        QCOMPARE(next->bookingState(), State::Idle);
        QCOMPARE(next->bookingMessage(), QString());
        QCOMPARE(next->knownBookedMessage(),
                 booked ? u"This car has been booked: booking ID %1."_s.arg(other->confirmationId())
                        : QString());
        QCOMPARE(next->asksFirst(), booked);
        // Another view was told nothing.
        QObject elsewhere;
        QVERIFY(!checkout.another(u"car A"_s, 1, nullptr, &elsewhere)->asksFirst());
    }

    // Back is held on the checkout's screens while its booking is on its way, and once made
    // while a journey the traveller sees brings its confirmation on screen; not while the
    // confirmation is owed with no journey seen, which would hold the traveller where the kit
    // cannot tell whether anybody sees it, nor once it has been shown.
    void backIsHeldWhileTheBookingRunsOrItsConfirmationComes()
    {
        Checkout checkout;
        BookingLedger &ledger = checkout.service.ledger();
        checkout.preReserve();
        checkout.fillAndConsent();
        CheckoutViewModel &vm = checkout.viewModel;
        // As the screens read it.
        const QMetaProperty canLeave =
            vm.metaObject()->property(vm.metaObject()->indexOfProperty("canLeave"));
        QVERIFY(canLeave.isValid() && canLeave.hasNotifySignal());
        const auto leaves = [&] { return canLeave.read(&vm).toBool(); };
        QSignalSpy announced(&vm, canLeave.notifySignal());
        QVERIFY(leaves());

        checkout.booking.standin.server.holdAnswers();
        vm.book();
        QCOMPARE(vm.bookingState(), State::Booking);
        QVERIFY(!leaves());
        QVERIFY(!announced.isEmpty());
        announced.clear();
        checkout.booking.standin.server.releaseAnswers();
        QVERIFY(checkout.waitForState(State::Booked));
        QVERIFY(vm.confirmationOwed());
        QVERIFY(leaves());
        QVERIFY(!announced.isEmpty());

        QObject journey;
        for (const bool seen : {true, false, true}) {
            announced.clear();
            ledger.setJourneyShown(&journey, seen);
            QCOMPARE(leaves(), !seen);
            QVERIFY(!announced.isEmpty());
        }
        announced.clear();
        ledger.confirmationShown(ledger.owedConfirmation());
        QVERIFY(leaves());
        QVERIFY(!announced.isEmpty());
        ledger.setJourneyShown(&journey, false);
    }

    void consentLinksReachTheirDocuments()
    {
        Checkout checkout;
        CheckoutViewModel &vm = checkout.viewModel;
        CostsViewModel costs;
        test::await(
            costs.fetchCosts(checkout.booking.referenceAvail, checkout.booking.offerReference(0)));
        const QList<PrivacyTerms> documents = costs.costs()->referredTerms;
        QCOMPARE(documents.size(), 2);
        vm.setCostsViewModel(&costs);
        QCOMPARE(vm.vendorTermsModel()->rowCount(), 2);

        QSignalSpy list(&vm, &CheckoutViewModel::vendorLinksRequested);
        QSignalSpy shown(&vm, &CheckoutViewModel::documentRequested);
        vm.openConsentLink(u"VendorTC://"_s);
        QCOMPARE(list.count(), 1);
        QCOMPARE(shown.count(), 0);
        vm.selectVendorDocument(1);
        vm.selectVendorDocument(2);
        vm.selectVendorDocument(-1);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(qvariant_cast<PrivacyTerms>(shown.takeFirst().at(0)), documents[1]);

        vm.openConsentLink(u"https://docs.booking.tarvo.test/tncs/PrivacyPolicy-en.html"_s);
        vm.openConsentLink(u"VendorPP://"_s); // no pre-reservation answer yet
        QCOMPARE(shown.count(), 0);

        // The platform's pages are served where the addresses point.
        QLocale::setDefault(QLocale(u"de_AT"_s));
        vm.openConsentLink(u"TarvoTU://"_s);
        vm.openConsentLink(u"TarvoPP://"_s);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(shown.count(), 2);
        const QStringList expected{
            u"https://docs.booking.tarvo.test/tncs/TermsAndConditionsPlatform-de.html"_s,
            u"https://docs.booking.tarvo.test/tncs/PrivacyPolicy-de.html"_s};
        for (int i = 0; i < 2; ++i) {
            const auto document = qvariant_cast<PrivacyTerms>(shown.at(i).at(0));
            QCOMPARE(document.url, expected[i]);
            QCOMPARE(document.content, u"HTML"_s);
            const QByteArray page = test::await(fetch(document.url));
            QVERIFY(page.startsWith("<!DOCTYPE html>"));
        }
        const auto missing = [] {
            try {
                test::await(fetch(u"https://docs.booking.tarvo.test/tncs/PrivacyPolicy-EN.html"_s));
            } catch (const NetworkError &e) {
                return e.statusCode();
            }
            return 200;
        };
        QCOMPARE(missing(), 404);
    }

    // What a screen reaches: the fields and messages by enumerator, the state by name.
    void reachableFromQml()
    {
        test::QuickHarness harness;
        QObject *root = harness.create(R"(
            import QtQuick
            import Tarvo
            Item {
                property CheckoutViewModel checkout: CheckoutViewModel {}
                readonly property string emailLabel: checkout.fieldLabel(DriverForm.Email)
                readonly property bool idle: checkout.bookingState === CheckoutViewModel.Idle
                readonly property int errors: checkout.errorState.count
                function leaveFirstName(text) {
                    checkout.setFieldText(DriverForm.FirstName, text)
                    checkout.validate(DriverForm.FirstName, checkout.fieldText(DriverForm.FirstName))
                    return checkout.errorState.message(DriverForm.FirstName)
                }
            }
        )");
        QVERIFY(root);
        QCOMPARE(root->property("emailLabel").toString(), u"Email"_s);
        QVERIFY(root->property("idle").toBool());
        QVariant message;
        QMetaObject::invokeMethod(root, "leaveFirstName", Q_RETURN_ARG(QVariant, message),
                                  Q_ARG(QVariant, u"Anne Marie"_s));
        QCOMPARE(message.toString(), u"Enter a first name."_s);
        QCOMPARE(root->property("errors").toInt(), 1);
    }

    // Without a colour of the host's, the kit adds none of its own: the palette's accent stays.
    void brandColourWithoutAHostColour()
    {
        QVERIFY(!QFile::exists(QString::fromLatin1(BrandColor::resourcePath)));
        QCOMPARE(BrandColor::brandPrimaryColor(),
                 QGuiApplication::palette().color(QPalette::Highlight));
    }
};

QTEST_MAIN(TestCheckoutViewModel)
#include "tst_checkoutviewmodel.moc"
