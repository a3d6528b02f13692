#include "BookingStandin.h"
#include "BookingTestData.h"
#include "models/booking/CheckoutService.h"
#include "models/booking/CostsAPIService.h"
#include "models/booking/CostsSummary.h"
#include "models/booking/RateReference.h"
#include "network/NetworkError.h"
#include "network/NetworkManager.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tarvo;

namespace {

// The members are set by position, so the order here must follow the declaration of DriverDetails.
// Mostly texts stand side by side, and two swapped ones would still compile. One text is empty and
// two values are absent, which lets the tests see what is left out of the request body.
DriverDetails driver()
{
    DriverDetails d{u"Anne"_s, u"Byrne"_s,   u"anne@example.ie"_s, u"353"_s,      u"871234567"_s,
                    QString(), std::nullopt, u"Leinster"_s,        u"D02 X285"_s, std::nullopt};
    return d;
}

// Runs the task to its end and returns a copy of the expected error. An empty result has two
// meanings: the task succeeded, or it threw another std::exception, in which case the warning in
// the test log tells them apart.
template<typename E, typename T>
std::optional<E> failure(QCoro::Task<T> task)
{
    try {
        // The task is moved in because the coroutine has one owner; the caller's task can't be
        // awaited again afterwards.
        test::await(std::move(task));
    } catch (const E &e) {
        // This handler has to stand before the one for std::exception, which would otherwise catch
        // an E derived from it and turn the expected error into an empty result.
        return e;
    } catch (const std::exception &e) {
        qWarning() << "unexpected error" << e.what();
    }
    return std::nullopt;
}

// The costs of offer 2 (limited mileage) with a chosen bundle, two extras and a mileage plan.
struct Chosen
{
    CostsSummary costs;
    // The reference as the bundle gave it, before any extras are added; tests compare the sent one
    // against it.
    std::optional<QString> reference;
    QList<Extra> extras;
    // Rental price plus bundle plus each extra times its quantity, in the currency amounts of the
    // costs answer.
    double total = 0;
};

Chosen choose(test::BookingStandin &booking)
{
    CostsAPIService service;
    Chosen chosen{
        CostsSummary(test::await(service.requestCosts(
            booking.referenceAvail, booking.offerReference(2), booking.session, booking.ptid))),
        {},
        {},
        0};
    const ExtrasBundle &full = chosen.costs.bundles[2];
    chosen.reference = full.rateReference();
    Extra gps = chosen.costs.extras[0];
    // The quantities differ on purpose: one GPS and two seats show that each extra carries its own
    // count into the request and the total.
    gps.quantity = 1;
    Extra seats = chosen.costs.extras[2];
    seats.quantity = 2;
    // A mileage plan has no list of its own in the request. Turned into an Extra, it travels with
    // the others and is sent with quantity 1.
    chosen.extras = {gps, seats, Extra::fromMileagePlan(*chosen.costs.mileagePlans[1])};
    chosen.total = chosen.costs.rentalSummary.totalPrice.cost.amount + full.bundlePrice.cost.amount;
    // With the quantities above this adds the GPS price once, the seat price twice and the plan
    // price once.
    for (const Extra &extra : chosen.extras)
        chosen.total += extra.extraPrice.cost.amount * double(extra.quantityValue());
    // Forgets the costs request just made, so that callers can count from zero: the first entry
    // sent afterwards is the pre-reservation.
    booking.standin.redirect->clearSent();
    booking.standin.server.clearRequests();
    return chosen;
}

} // namespace

// QTest runs each private slot as a test, and a slot with the suffix _data supplies the rows for
// the one it is named after. The class has no fields: a test that needs a server or a service
// creates its own, so no held offer passes from one test to the next.
class TestCheckoutService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preReservationSendsThePatchedReference()
    {
        test::BookingStandin booking;
        const Chosen chosen = choose(booking);
        CheckoutService service;
        const PreReservationResponse answer = test::await(
            service.preReservation(booking.referenceAvail, chosen.reference, chosen.extras,
                                   chosen.total, booking.session, booking.ptid));
        // Allows for a total rounded to cents: a difference of 0.01 passes, 0.02 does not.
        QVERIFY(std::abs(answer.amount - chosen.total) < 0.011);
        QVERIFY(answer.privacyTerms.has_value());
        QCOMPARE(QUrl(answer.privacyTerms->url).scheme(), u"https"_s);

        const auto sent = booking.standin.redirect->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].url.toString(), preResURL());
        // Header names are case-insensitive and their order carries no meaning, so they are
        // lowered and sorted. The comparison is with the full set, so an additional header fails
        // the test too.
        QStringList names;
        for (const auto &[name, value] : sent[0].headers)
            names.append(QString::fromLatin1(name).toLower());
        QCOMPARE(test::sorted(names), test::sorted({u"content-length"_s, u"content-type"_s,
                                                    u"ptid"_s, u"tarvosessionid"_s}));

        const QJsonObject body = QJsonDocument::fromJson(sent[0].body).object();
        QCOMPARE(test::sortedKeys(body),
                 test::sorted({u"reference"_s, u"referenceAvail"_s, u"totalAmount"_s}));
        QCOMPARE(body.value(u"referenceAvail"_s).toString(), booking.referenceAvail);
        QCOMPARE(body.value(u"totalAmount"_s).toDouble(), chosen.total);
        // The offer is kept whole; the extras ride along inside it.
        QJsonObject patched = test::decodedReference(body.value(u"reference"_s).toString());
        QCOMPARE(patched.value(u"extraReferences"_s).toArray(),
                 (QJsonArray{QJsonObject{{u"quantity"_s, 1}, {u"reference"_s, u"XR.GPS"_s}},
                             QJsonObject{{u"quantity"_s, 2}, {u"reference"_s, u"XR.CST"_s}},
                             QJsonObject{{u"quantity"_s, 1}, {u"reference"_s, u"MP.UNL"_s}}}));
        // With the added key removed, the rest must equal the decoded original, which shows that
        // adding extras changes nothing else in the offer.
        patched.remove(u"extraReferences"_s);
        QCOMPARE(patched, test::decodedReference(*chosen.reference));
        QCOMPARE(booking.requestsTo(u"/preRes"_s).value(0).status, 200);

        // The state holds the inputs, not the patched reference that was sent. makeReservation
        // patches again from these values, so keeping the patched text here would mix up the two
        // forms.
        const PreReservationState state = service.preReservationState();
        QCOMPARE(state.searchId, booking.referenceAvail);
        QCOMPARE(state.selectedBundleReference, chosen.reference); // as handed in
        QCOMPARE(state.selectedExtras, chosen.extras);
        QCOMPARE(state.selectedTotalAmount, chosen.total);
    }

    // Compares the text itself, not its decoded content: with no extras to add, the reference must
    // not be decoded and encoded anew, which could alter its bytes.
    void withoutExtrasTheReferenceGoesAsItCame()
    {
        test::BookingStandin booking;
        CheckoutService service;
        test::await(service.preReservation(booking.referenceAvail, booking.offerReference(0), {},
                                           99.5, booking.session, booking.ptid));
        const QJsonObject body = test::bodyOf(booking.requestsTo(u"/preRes"_s).value(0));
        QCOMPARE(body.value(u"reference"_s).toString(), booking.offerReference(0));
    }

    void reservationIsBuiltFromTheKeptState()
    {
        test::BookingStandin booking;
        const Chosen chosen = choose(booking);
        CheckoutService service;
        test::await(service.preReservation(booking.referenceAvail, chosen.reference, chosen.extras,
                                           chosen.total, booking.session, booking.ptid));
        // Kept as the exact text, to be compared below with what the reservation sends.
        const QString sentReference = test::bodyOf(booking.requestsTo(u"/preRes"_s).value(0))
                                          .value(u"reference"_s)
                                          .toString();

        const ReservationResponse answer =
            test::await(service.makeReservation(driver(), booking.session, booking.ptid));
        QVERIFY(answer.confirmationID.startsWith(u"TRV-"_s));
        QCOMPARE(answer.driverFirstName(), u"Anne"_s);
        // FULL is the code of the bundle at index 2 that choose() picked; the answer can name it
        // only if the reference arrived intact.
        QCOMPARE(answer.firstBundle().code, u"FULL"_s);
        QCOMPARE(answer.extras->size(), 3);
        QCOMPARE(answer.vehicle.vendorName,
                 booking.avail[u"vehicles"_s][2][u"vendorName"_s].toString());

        const auto sent = booking.standin.redirect->sent();
        // Two entries: the pre-reservation and the reservation. The costs request was cleared in
        // choose().
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].url.toString(), makeResURL());
        const QJsonObject body = QJsonDocument::fromJson(sent[1].body).object();
        // An empty address line and an absent city stay out; no payment, loyalty or consent.
        QCOMPARE(
            test::sortedKeys(body),
            test::sorted({u"referenceAvail"_s, u"reference"_s, u"firstName"_s, u"lastName"_s,
                          u"email"_s, u"dialingCode"_s, u"phoneNo"_s, u"state"_s, u"postCode"_s}));
        // The reference is built a second time from the kept state, and both builds must give
        // identical text, or the reservation would name something other than what was held.
        QCOMPARE(body.value(u"reference"_s).toString(), sentReference);
        QCOMPARE(body.value(u"referenceAvail"_s).toString(), booking.referenceAvail);
        QCOMPARE(body.value(u"postCode"_s).toString(), u"D02 X285"_s);
        QCOMPARE(service.preReservationState().selectedExtras, chosen.extras); // unchanged
    }

    // Contrasts two kinds of empty text: a cleared first name is still written as "", while the
    // empty address line is dropped. It calls the static body builder directly, so no server is
    // needed.
    void reservationBodyKeepsEmptyRequiredTexts()
    {
        DriverDetails d = driver();
        d.firstName.clear();
        d.flightDetail = u"EI 123"_s;
        const ReservationRequestBody body =
            CheckoutService::makeReservationRequestBody(d, u"AV"_s, u"REF"_s, {});
        QCOMPARE(body.reference, u"REF"_s);
        const QJsonObject written = body.toJson();
        QCOMPARE(written.value(u"firstName"_s), QJsonValue(u""_s));
        QVERIFY(written.contains(u"flightDetail"_s));
        QVERIFY(!written.contains(u"addressLine1"_s));
        // Held without protection or extras: the reference still names what was chosen.
        QCOMPARE(test::decodedReference(
                     CheckoutService::makeReservationRequestBody(d, u"AV"_s, std::nullopt, {})
                         .reference),
                 (QJsonObject{{u"extraReferences"_s, QJsonArray()}}));
    }

    // An empty reference holds no offer: with extras, the reservation names them alone, as the
    // pre-reservation did; without, the empty text goes as it came.
    void reservationOfAnEmptyReference()
    {
        // Built by hand with just a code, a reference and a quantity, since no costs are fetched
        // here.
        Extra gps;
        gps.code = u"GPS"_s;
        gps.reference = u"XR.GPS"_s;
        gps.quantity = 1;
        const ReservationRequestBody withExtra =
            CheckoutService::makeReservationRequestBody(driver(), u"AV"_s, u""_s, {gps});
        // An empty text is not decoded as an offer, so it raises no error. The result is an object
        // with extraReferences as its single key.
        QCOMPARE(test::decodedReference(withExtra.reference),
                 (QJsonObject{{u"extraReferences"_s,
                               QJsonArray{QJsonObject{{u"quantity"_s, 1},
                                                      {u"reference"_s, u"XR.GPS"_s}}}}}));
        QCOMPARE(
            CheckoutService::makeReservationRequestBody(driver(), u"AV"_s, u""_s, {}).reference,
            u""_s);
    }

    void reservationWithoutPreReservationSendsNothing()
    {
        test::BookingStandin booking;
        CheckoutService service;
        const auto error = failure<CheckoutError>(
            service.makeReservation(driver(), booking.session, booking.ptid));
        // QVERIFY leaves the test function when it fails, so the dereference on the next line is
        // reached only with an error present.
        QVERIFY(error);
        QCOMPARE(error->kind(), CheckoutError::Kind::NoPreReservation);
        QVERIFY(booking.standin.redirect->sent().isEmpty());
    }

    // Covers the whole cycle: hold, book, refused repeat, hold again, book again. Holding the same
    // offer a second time is enough to lift the refusal.
    void eachPreReservationIsBookedOnce()
    {
        test::BookingStandin booking;
        CheckoutService service;
        test::await(service.preReservation(booking.referenceAvail, booking.offerReference(1), {},
                                           50, booking.session, booking.ptid));
        test::await(service.makeReservation(driver(), booking.session, booking.ptid));

        const auto again = failure<CheckoutError>(
            service.makeReservation(driver(), booking.session, booking.ptid));
        QVERIFY(again);
        QCOMPARE(again->kind(), CheckoutError::Kind::AlreadyBooked);
        // Still one request, so the repeat was refused by the service itself and never reached the
        // server.
        QCOMPARE(booking.requestsTo(u"/makeRes"_s).size(), 1);

        // A new pre-reservation opens a new booking.
        test::await(service.preReservation(booking.referenceAvail, booking.offerReference(1), {},
                                           50, booking.session, booking.ptid));
        test::await(service.makeReservation(driver(), booking.session, booking.ptid));
        QCOMPARE(booking.requestsTo(u"/makeRes"_s).size(), 2);
    }

    void noSecondReservationWhileOneIsUnderWay()
    {
        test::BookingStandin booking;
        CheckoutService service;
        test::await(service.preReservation(booking.referenceAvail, booking.offerReference(1), {},
                                           50, booking.session, booking.ptid));
        // Holds back the answers by 300 ms, so the first reservation is still open when the second
        // is tried.
        booking.standin.server.setDelay(300ms);
        // The coroutine starts running at the call, not at the await, which is why the in-flight
        // flag can be checked on the next line. The task is kept in a variable because it has to
        // be awaited later.
        auto first = service.makeReservation(driver(), booking.session, booking.ptid);
        QVERIFY(service.isReservationInFlight());
        const auto second = failure<CheckoutError>(
            service.makeReservation(driver(), booking.session, booking.ptid));
        QVERIFY(second);
        QCOMPARE(second->kind(), CheckoutError::Kind::ReservationInFlight);
        test::await(std::move(first));
        QVERIFY(!service.isReservationInFlight());
        QCOMPARE(booking.requestsTo(u"/makeRes"_s).size(), 1);
    }

    void failedReservationMayBeRetried()
    {
        test::BookingStandin booking;
        CheckoutService service;
        test::await(service.preReservation(booking.referenceAvail, booking.offerReference(1), {},
                                           50, booking.session, booking.ptid));
        // Set after the pre-reservation, so that the 503 meets the reservation. It applies to one
        // answer, and the retry below gets through.
        booking.standin.server.setNextStatus(503, "{}");
        const auto error =
            failure<NetworkError>(service.makeReservation(driver(), booking.session, booking.ptid));
        QVERIFY(error);
        QCOMPARE(error->statusCode(), 503);
        // The flag has to be cleared on the error path as well; if it stayed set, the retry would
        // end in ReservationInFlight.
        QVERIFY(!service.isReservationInFlight());
        test::await(service.makeReservation(driver(), booking.session, booking.ptid));
        const auto made = booking.requestsTo(u"/makeRes"_s);
        QCOMPARE(made.size(), 2);
        // Equal bodies show that a failed attempt neither uses up nor alters the kept state.
        QCOMPARE(test::bodyOf(made[0]), test::bodyOf(made[1]));
    }

    void unreadableConfirmationSaysTheBookingMayExist_data()
    {
        QTest::addColumn<standin::FaultMode>("mode");
        // No transport fault in this row: the test itself supplies valid JSON that holds nothing
        // but a confirmation id.
        QTest::newRow("fields missing") << standin::FaultMode::none;
        QTest::newRow("malformed JSON") << standin::FaultMode::malformedJson;
        QTest::newRow("invalid UTF-8") << standin::FaultMode::invalidUtf8;
        // The 2xx status came, so the service took the booking.
        QTest::newRow("cut off") << standin::FaultMode::truncated;
        QTest::newRow("over the cap") << standin::FaultMode::oversize;
    }

    void unreadableConfirmationSaysTheBookingMayExist()
    {
        QFETCH(standin::FaultMode, mode);
        test::BookingStandin booking;
        CheckoutService service;
        test::await(service.preReservation(booking.referenceAvail, booking.offerReference(1), {},
                                           50, booking.session, booking.ptid));
        if (mode == standin::FaultMode::none)
            booking.standin.server.setNextStatus(200, "{\"confirmationId\":\"TRV-1\"}");
        TransferLimits limits = NetworkManager::defaultLimits;
        // The cap is 64 << 10 = 65536 bytes, while the fault below is given 100 << 10 = 102400, so
        // the oversize row goes past it. The other limits keep their defaults.
        limits.maxBody = 64 << 10;
        NetworkManager::shared().setLimits(limits);
        booking.standin.server.setFault(u"/makeRes"_s, standin::Fault{mode, {}, 100 << 10});
        // Asks for CheckoutError: a plain NetworkError would come back as an empty result and fail
        // the check. Unlike the 503 case, where a retry is allowed, a 2xx status counts as booked
        // even if its body can't be read.
        const auto error = failure<CheckoutError>(
            service.makeReservation(driver(), booking.session, booking.ptid));
        QVERIFY(error);
        QCOMPARE(error->kind(), CheckoutError::Kind::BookingOutcomeUnknown);
        QVERIFY2(error->message().contains(u"may have been made"_s), qPrintable(error->message()));
        // It was accepted, so it is not sent again.
        const auto again = failure<CheckoutError>(
            service.makeReservation(driver(), booking.session, booking.ptid));
        QCOMPARE(again->kind(), CheckoutError::Kind::AlreadyBooked);
        QCOMPARE(booking.requestsTo(u"/makeRes"_s).size(), 1);
    }

    void nonFiniteTotalIsNeverSent_data()
    {
        QTest::addColumn<double>("total");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    }

    // JSON has no form for NaN or infinity, and Qt would write null in their place. The error must
    // therefore come before sending, which the empty list of requests confirms.
    void nonFiniteTotalIsNeverSent()
    {
        QFETCH(double, total);
        test::BookingStandin booking;
        CheckoutService service;
        const auto error = failure<NetworkError>(
            service.preReservation(booking.referenceAvail, booking.offerReference(0), {}, total,
                                   booking.session, booking.ptid));
        QVERIFY(error);
        QCOMPARE(error->kind(), NetworkError::Kind::decodingError);
        QVERIFY(booking.standin.redirect->sent().isEmpty());
    }

    void extrasNeverDropTheOffer()
    {
        test::BookingStandin booking;
        const Chosen chosen = choose(booking);
        CheckoutService service;
        // Extras force the reference to be decoded so that they can be added. A text that can't be
        // decoded has to stop the call; sending the extras alone would lose the offer.
        const auto error = failure<RateReferenceError>(
            service.preReservation(booking.referenceAvail, u"not-a-reference"_s, chosen.extras,
                                   chosen.total, booking.session, booking.ptid));
        QVERIFY(error);
        QCOMPARE(error->reason(), RateReferenceError::Reason::NotBase64);
        // The failed attempt replaced the kept offer, so nothing books the previous one either.
        QCOMPARE(service.preReservationState().selectedBundleReference,
                 std::optional<QString>(u"not-a-reference"_s));
        // makeReservation rebuilds the reference from the kept state and so meets the same
        // decoding error, again before anything is sent.
        QVERIFY(failure<RateReferenceError>(
            service.makeReservation(driver(), booking.session, booking.ptid)));
        QVERIFY(booking.standin.redirect->sent().isEmpty());
    }

    void failedPreReservationStillReplacesTheState()
    {
        test::BookingStandin booking;
        CheckoutService service;
        booking.standin.server.setNextStatus(500, "{\"message\":\"down\"}");
        const auto error = failure<NetworkError>(
            service.preReservation(booking.referenceAvail, booking.offerReference(3), {}, 70,
                                   booking.session, booking.ptid));
        QVERIFY(error);
        QCOMPARE(error->statusCode(), 500);
        QCOMPARE(error->text(), u"{\"message\":\"down\"}"_s);
        // The state is replaced before the outcome is known, so even after a 500 it names offer 3,
        // the one last asked for.
        QCOMPARE(service.preReservationState().selectedBundleReference,
                 std::optional<QString>(booking.offerReference(3)));
    }

    void standinRefusesWhatTheOfferDoesNotAllow_data()
    {
        QTest::addColumn<QString>("reference");
        // The type must match the values exactly, hence the qint64 casts in the rows: QTest does
        // not convert a plain int to the column's type.
        QTest::addColumn<qint64>("quantity");
        QTest::newRow("beyond the maximum") << u"XR.GPS"_s << qint64(2);
        QTest::newRow("zero") << u"XR.CST"_s << qint64(0);
        QTest::newRow("unknown extra") << u"XR.JETPACK"_s << qint64(1);
    }

    void standinRefusesWhatTheOfferDoesNotAllow()
    {
        QFETCH(QString, reference);
        QFETCH(qint64, quantity);
        test::BookingStandin booking;
        const Chosen chosen = choose(booking);
        // Starts from the GPS extra and swaps just reference and quantity. GPS passes elsewhere
        // with quantity 1 and is refused here with 2; XR.CST passes with 2 and is refused with 0.
        Extra extra = chosen.extras[0];
        extra.reference = reference;
        extra.quantity = quantity;
        CheckoutService service;
        const auto error = failure<NetworkError>(
            service.preReservation(booking.referenceAvail, chosen.reference, {extra}, chosen.total,
                                   booking.session, booking.ptid));
        QVERIFY(error);
        // A 400 status shows that the request went out: the service passes quantities on
        // unchecked, and the refusal is the server's.
        QCOMPARE(error->statusCode(), 400);
    }

    void standinRefusesAReservationItDidNotHold()
    {
        test::BookingStandin booking;
        CheckoutService service;
        // Held for one host, booked by another: no matching pre-reservation.
        test::await(service.preReservation(booking.referenceAvail, booking.offerReference(1), {},
                                           50, booking.session, booking.ptid));
        // The service holds a pre-reservation and so lets the call through. Only the ptid differs
        // from the first step, and the server answers 409 because it matches on that too.
        const auto error = failure<NetworkError>(
            service.makeReservation(driver(), booking.session, u"other-host"_s));
        QVERIFY(error);
        QCOMPARE(error->statusCode(), 409);
        QVERIFY(error->text().contains(u"pre-reservation"_s));
    }
};

// Runs the tests under a QCoreApplication, which gives the awaited tasks an event loop without
// needing a display. The moc include after it is required because the Q_OBJECT class is defined in
// a source file.
QTEST_GUILESS_MAIN(TestCheckoutService)
#include "tst_checkoutservice.moc"
