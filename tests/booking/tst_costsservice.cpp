#include "BookingStandin.h"
#include "BookingTestData.h"
#include "models/booking/CostsAPIService.h"
#include "models/booking/CostsSummary.h"
#include "network/NetworkError.h"

#include <QLocale>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace tarvo;

class TestCostsService : public QObject
{
    Q_OBJECT

private:
    // Waits for the answer, or throws the error the call failed with. The service is a local
    // object and stays alive until await() returns.
    static CostsResponse request(test::BookingStandin &booking, const QString &reference)
    {
        CostsAPIService service;
        return test::await(
            service.requestCosts(booking.referenceAvail, reference, booking.session, booking.ptid));
    }

private Q_SLOTS:
    // The summary's dates take day names and AM or PM from the default locale, so it is fixed here
    // to keep texts such as "Sat 01 Jun 10:00 AM" independent of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void sendsTheTwoReferences()
    {
        test::BookingStandin booking;
        test::StdoutCapture out;
        request(booking, booking.offerReference(0));
        QCOMPARE(out.text(), QByteArray()); // a successful call prints nothing

        const auto sent = booking.standin.redirect->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].url.toString(), costsURL());
        QCOMPARE(sent[0].method, QByteArray("POST"));
        QStringList names;
        for (const auto &[name, value] : sent[0].headers)
            names.append(QString::fromLatin1(name).toLower());
        // Header names are case-insensitive and their order is free, hence the lower case and the
        // sorting. The whole list is compared, so an added header fails the test too.
        QCOMPARE(test::sorted(names),
                 test::sorted({u"content-type"_s, u"ptid"_s, u"tarvosessionid"_s}));
        // Comparing parsed objects ignores key order and spacing but still catches an extra key.
        const QJsonObject body = QJsonDocument::fromJson(sent[0].body).object();
        QCOMPARE(body, (QJsonObject{{u"referenceAvail"_s, booking.referenceAvail},
                                    {u"reference"_s, booking.offerReference(0)}}));
    }

    void summaryOfAStandinAnswer()
    {
        test::BookingStandin booking;
        // Offer 2 comes with limited mileage, so with plans to choose from.
        const CostsSummary summary(request(booking, booking.offerReference(2)));

        QCOMPARE(summary.pickupDateTime, u"Sat 01 Jun 10:00 AM"_s);
        QCOMPARE(summary.dropoffDateTime, u"Tue 04 Jun 10:00 AM"_s);
        QCOMPARE(summary.bundles.size(), 3);
        QCOMPARE(summary.bundles[0].isIncludedInRate(), true);
        QCOMPARE(summary.bundles[0].bundlePrice.cost.amount, 0.0);
        QVERIFY(summary.bundles[2].bundlePrice.cost.amount > 0);
        QVERIFY(summary.bundles[2].rateReference().has_value());
        QCOMPARE(summary.bundles[2].exclusiveNames().size(), 3);
        QCOMPARE(summary.extras.size(), 5);
        for (const Extra &extra : summary.extras) {
            // A missing maxQuantity counts as 0 and so fails the check.
            QVERIFY(extra.maxQuantity.value_or(0) >= 1);
            QCOMPARE(extra.quantity, std::optional<qint64>(0));
            QVERIFY(!extra.referenceText().isEmpty());
        }
        QCOMPARE(summary.mileagePlans.size(), 2);
        QVERIFY(summary.mileagePlans[0]->isSelected());
        QVERIFY(summary.mileagePlans[1]->isUnlimited());
        QCOMPARE(summary.rentalSummary.mileagePlan, summary.mileagePlans);
        QCOMPARE(summary.rentalSummary.fees->size(), 2);
        const double offerAmount =
            booking.avail[u"vehicles"_s][2][u"prices"_s][0][u"cost"_s][u"amount"_s].toDouble();
        QCOMPARE(summary.rentalSummary.totalPrice.cost.amount, offerAmount);
        QCOMPARE(summary.rentalSummary.totalPrice.reference, booking.offerReference(2));
        QVERIFY(!summary.importantInfo.isEmpty());

        // Document addresses stay data: https, under the service's own host.
        QCOMPARE(summary.referredTerms.size(), 2);
        QVERIFY(summary.referredTerms[0].isPdf());
        for (const PrivacyTerms &terms : summary.referredTerms) {
            const QUrl url(terms.url);
            QCOMPARE(url.scheme(), u"https"_s);
            QVERIFY(booking.standin.redirect->isServiceUrl(url));
        }
    }

    void failuresArePrintedAndPassedOn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decoding");
        // What follows "ERROR: " when the service refused; empty: the error's own description.
        QTest::addColumn<QByteArray>("refusal");
        QTest::newRow("404 with text") << 404 << QByteArray("no such offer") << false
                                       << QByteArray("server error 404: no such offer");
        // The peer's text stays on the one line.
        QTest::newRow("500 with lines") << 500 << QByteArray("down\r\nfor\tmaintenance") << false
                                        << QByteArray("server error 500: down  for maintenance");
        QTest::newRow("503 without text")
            << 503 << QByteArray() << false << QByteArray("server error 503");
        QTest::newRow("200 without a required key")
            << 200 << QByteArray("{\"brand\":\"x\"}") << true << QByteArray();
        // An empty body with status 200 is a decoding failure and not an empty answer.
        QTest::newRow("200 empty") << 200 << QByteArray() << true << QByteArray();
    }

    void failuresArePrintedAndPassedOn()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, decoding);
        QFETCH(QByteArray, refusal);
        test::BookingStandin booking;
        // Has to be set before request(), which is the call that receives it.
        booking.standin.server.setNextStatus(status, body, "text/plain");
        test::StdoutCapture out;
        // The error is kept so that the printed line can be checked before its type.
        // QVERIFY(error) ends the test if nothing was thrown, which matters because rethrowing a
        // null exception_ptr is undefined.
        std::exception_ptr error;
        try {
            request(booking, booking.offerReference(0));
        } catch (...) {
            error = std::current_exception();
        }
        const QByteArray printed = out.text();
        QVERIFY(error);
        const QByteArray description = refusal.isEmpty() ? describe(error).toUtf8() : refusal;
        QCOMPARE(printed, "ERROR: " + description + '\n');
        try {
            std::rethrow_exception(error);
        } catch (const NetworkError &e) {
            QVERIFY(!decoding);
            QCOMPARE(e.kind(), NetworkError::Kind::serverError);
            QCOMPARE(e.statusCode(), status);
            // The error keeps the text as received. In the 500 row it still has the CR, LF and
            // tab, while the printed line has a space for each of them, hence two spaces after
            // "down".
            QCOMPARE(e.text(), QString::fromUtf8(body));
        } catch (const json::DecodeError &) {
            QVERIFY(decoding);
        }
    }

    void standinChecksWhatItIsAsked()
    {
        test::BookingStandin booking;
        CostsAPIService service;
        test::StdoutCapture out;
        // An availability reference the stand-in never issued, and a made-up session.
        QVERIFY_THROWS_EXCEPTION(NetworkError, test::await(service.requestCosts(
                                                   u"AV1.bogus"_s, booking.offerReference(0),
                                                   booking.session, booking.ptid)));
        QVERIFY_THROWS_EXCEPTION(
            NetworkError,
            test::await(service.requestCosts(booking.referenceAvail, booking.offerReference(0),
                                             u"made-up"_s, booking.ptid)));
        const auto statuses = booking.requestsTo(u"/costs"_s);
        QCOMPARE(statuses.size(), 2);
        QCOMPARE(statuses[0].status, 400);
        QCOMPARE(statuses[1].status, 401);
        QCOMPARE(out.text().count("ERROR: "), 2);
    }
};

QTEST_GUILESS_MAIN(TestCostsService)
#include "tst_costsservice.moc"
