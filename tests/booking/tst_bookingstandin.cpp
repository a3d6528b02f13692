#include "BookingStandin.h"
#include "BookingTestData.h"
#include "models/booking/CheckoutService.h"
#include "models/booking/CostsAPIService.h"
#include "network/NetworkError.h"
#include "network/NetworkManager.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Gives a ready-made JSON object the toJson() that a request payload needs, so a test can send
// bodies that the typed requests could not express.
struct Body
{
    QJsonObject object;
    QJsonObject toJson() const { return object; }
};

// Sends the body under the session of `booking`. That object is held by reference, so it must
// outlive the task; the URL and the body are copied into the coroutine.
QCoro::Task<QByteArray> post(QString url, test::BookingStandin &booking, QJsonObject body)
{
    // Locals, not temporaries, in the awaited call: GCC 12 miscompiles those.
    QByteArray method("POST");
    Headers headers{{u"ptid"_s, booking.ptid}, {u"tarvoSessionId"_s, booking.session}};
    QUrl address(url);
    const Body payload{body};
    co_return co_await NetworkManager::shared().sendJSONRequest(address, method, headers, payload);
}

// Sends no session headers, so documents are fetched as an anonymous client would fetch them.
QCoro::Task<QByteArray> get(QString url)
{
    QByteArray method("GET");
    QUrl address(url);
    Headers headers;
    co_return co_await NetworkManager::shared().sendJSONRequest(address, method, headers);
}

// Reduces a request to its status for table tests. A task that ends without an exception counts as
// 200, a NetworkError gives its own code, and other exceptions pass through and fail the test.
int statusOf(QCoro::Task<QByteArray> task)
{
    try {
        test::await(std::move(task));
        return 200;
    } catch (const NetworkError &e) {
        return e.statusCode();
    }
}

} // namespace

class TestBookingStandin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void servesTheDocumentsItNames()
    {
        test::BookingStandin booking;
        CostsAPIService costs;
        const CostsResponse answer = test::await(costs.requestCosts(
            booking.referenceAvail, booking.offerReference(0), booking.session, booking.ptid));
        for (const PrivacyTerms &terms : answer.referredTerms) {
            const QByteArray bytes = test::await(get(terms.url));
            if (terms.isPdf()) {
                // The buffer is declared before the document that reads from it, so it is
                // destroyed after it.
                QBuffer buffer;
                buffer.setData(bytes);
                buffer.open(QIODevice::ReadOnly);
                QPdfDocument pdf;
                pdf.load(&buffer);
                QCOMPARE(pdf.status(), QPdfDocument::Status::Ready);
                QCOMPARE(pdf.pageCount(), 1);
                QVERIFY(pdf.getAllText(0).text().contains(u"Rental terms"_s));
            } else {
                QVERIFY(bytes.startsWith("<!DOCTYPE html>"));
            }
        }
        // These two names must be refused: the server answers 404 instead of falling back to some
        // other document.
        QCOMPARE(statusOf(get(baseURL() + u"/documents/terms-ALDR.html"_s)), 404);
        QCOMPARE(statusOf(get(baseURL() + u"/documents/privacy-ALDR.pdf"_s)), 404);
    }

    void reservationBodyIsChecked_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("status");
        // An empty key makes mutated() return the body unchanged, which shows that the other rows
        // fail through their one change alone.
        QTest::newRow("as the kit sends it") << QString() << QJsonValue() << 200;
        QTest::newRow("payment") << u"payment"_s << QJsonValue(QJsonObject{{u"cvc"_s, u"1"_s}})
                                 << 400;
        QTest::newRow("loyalty number") << u"partnerLoyalty"_s << QJsonValue(u"123"_s) << 400;
        QTest::newRow("consent flag") << u"privacyPolicyOptIn"_s << QJsonValue(true) << 400;
        QTest::newRow("no phone") << u"phoneNo"_s << kRemove << 400;
        // The value here is a placeholder. The reference of another offer exists only once the
        // test has built its BookingStandin, so the test fills it in.
        QTest::newRow("other offer") << u"reference"_s << QJsonValue(QString()) << 409;
    }

    void reservationBodyIsChecked()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(int, status);
        test::BookingStandin booking;
        CheckoutService service;
        // Holds offer 1 first, because the reservation is judged against this hold. The "other
        // offer" row then names offer 2, which is a real offer but not the held one, and gets 409
        // instead of 400.
        test::await(service.preReservation(booking.referenceAvail, booking.offerReference(1), {},
                                           50, booking.session, booking.ptid));
        DriverDetails driver{
            u"Anne"_s, u"Byrne"_s, u"anne@example.ie"_s, u"353"_s, u"871234567"_s, {}, {}, {},
            {},        {}};
        QJsonObject body = CheckoutService::makeReservationRequestBody(
                               driver, booking.referenceAvail, booking.offerReference(1), {})
                               .toJson();
        if (key == u"reference"_s)
            value = booking.offerReference(2);
        body = test::mutated(body, key, value);
        // Posted directly and not through the service, so that added or removed members arrive
        // exactly as the row describes.
        QCOMPARE(statusOf(post(makeResURL(), booking, body)), status);
    }

    // A rate reference that names no offer, absent or empty, holds the offer priced last in the
    // search, at its rate, and the reservation that names the same books it; with nothing
    // priced there is nothing to hold.
    void referenceNamingNoOfferHoldsThePricedOffer_data()
    {
        QTest::addColumn<QJsonValue>("reference");
        QTest::addColumn<bool>("priced");
        QTest::addColumn<int>("status");
        QTest::newRow("absent") << kRemove << true << 200;
        QTest::newRow("empty") << QJsonValue(u""_s) << true << 200;
        QTest::newRow("empty, nothing priced") << QJsonValue(u""_s) << false << 400;
        // A number is not treated as "names no offer": it is refused even though an offer has been
        // priced.
        QTest::newRow("not a text") << QJsonValue(7) << true << 400;
    }

    void referenceNamingNoOfferHoldsThePricedOffer()
    {
        QFETCH(QJsonValue, reference);
        QFETCH(bool, priced);
        QFETCH(int, status);
        test::BookingStandin booking;
        // Any offer but the first will do: a server that fell back to offer 0 would then fail the
        // id comparison at the end.
        const int offer = 3;
        if (priced) {
            CostsAPIService costs;
            test::await(costs.requestCosts(booking.referenceAvail, booking.offerReference(offer),
                                           booking.session, booking.ptid));
        }
        QJsonObject hold{{u"referenceAvail"_s, booking.referenceAvail}, {u"totalAmount"_s, 50}};
        // The hold starts without a reference, so removing it in the "absent" row changes nothing
        // and the key stays out.
        hold = test::mutated(hold, u"reference"_s, reference);
        QCOMPARE(statusOf(post(preResURL(), booking, hold)), status);
        if (status != 200)
            return;

        const DriverDetails driver{
            u"Anne"_s, u"Byrne"_s, u"anne@example.ie"_s, u"353"_s, u"871234567"_s, {}, {}, {},
            {},        {}};
        // Keeps absent and empty apart, as in the hold: a removed reference becomes an unset
        // optional, an empty text stays a set but empty one.
        const std::optional<QString> held =
            reference.isString() ? std::optional<QString>(reference.toString()) : std::nullopt;
        const QJsonObject body =
            CheckoutService::makeReservationRequestBody(driver, booking.referenceAvail, held, {})
                .toJson();
        // Awaited directly and not through statusOf(), since the answer itself is needed; a
        // refusal throws and fails the test.
        const QJsonObject answer =
            QJsonDocument::fromJson(test::await(post(makeResURL(), booking, body))).object();
        QCOMPARE(answer[u"vehicle"_s][u"id"_s], booking.avail[u"vehicles"_s][offer][u"id"_s]);
    }
};

QTEST_MAIN(TestBookingStandin)
#include "tst_bookingstandin.moc"
