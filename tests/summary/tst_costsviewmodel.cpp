#include "BookingStandin.h"
#include "BookingTestData.h"
#include "LogCapture.h"
#include "TestEnvironment.h"

#include "features/summary/CostsViewModel.h"
#include "network/NetworkError.h"
#include "shell/UserDefaultsService.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;
using Status = CostsViewModel::Status;

using test::LogCapture;

// The view model against the stand-in: what it sends, when it sends again, and which answer
// it keeps.
class TestCostsViewModel : public QObject
{
    Q_OBJECT

private:
    static int costsRequests(const test::BookingStandin &booking)
    {
        return int(booking.requestsTo(u"/costs"_s).size());
    }

    static QString shownReference(const CostsViewModel &model)
    {
        return model.hasCosts()
                   ? model.costs()->rentalSummary.totalPrice.reference.value_or(QString())
                   : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<test::IsolatedSettings>();
        UserDefaultsService::shared().setPtid(u"host-test"_s);
    }

    void oneRequestPerCostWhileOnItsWayOrHere()
    {
        test::BookingStandin booking;
        UserDefaultsService::shared().setTarvoSessionId(booking.session);
        CostsViewModel model;
        const QString offer = booking.offerReference(0);

        // Slow answers, so that the second and third asks find the first still on its way.
        booking.standin.server.setDelay(std::chrono::milliseconds(300));
        model.loadCosts(booking.referenceAvail, offer);
        QCOMPARE(model.status(), Status::Loading);
        model.loadCosts(booking.referenceAvail, offer);
        model.loadCosts(booking.referenceAvail, offer);
        QTRY_COMPARE(model.status(), Status::Loaded);
        QCOMPARE(shownReference(model), offer);
        model.loadCosts(booking.referenceAvail, offer);
        QCOMPARE(model.status(), Status::Loaded);
        // A fetch counts as under way from its start until its answer is in, and the answer
        // needs the event loop: none is under way, so the call sent nothing.
        QVERIFY(!model.isFetching());
        QCOMPARE(costsRequests(booking), 1);

        // The one request, as the service expects it.
        const auto sent = booking.standin.redirect->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].url.toString(), costsURL());
        QCOMPARE(sent[0].method, QByteArray("POST"));
        QMap<QByteArray, QByteArray> headers;
        for (const auto &[name, value] : sent[0].headers)
            headers.insert(name.toLower(), value);
        QCOMPARE(headers.value("ptid"), QByteArray("host-test"));
        QCOMPARE(headers.value("tarvosessionid"), booking.session.toUtf8());
        QCOMPARE(headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(headers.size(), 3);
        QCOMPARE(
            test::bodyOf(booking.requestsTo(u"/costs"_s).first()),
            (QJsonObject{{u"referenceAvail"_s, booking.referenceAvail}, {u"reference"_s, offer}}));

        // Another offer is asked for at once, and its placeholders show meanwhile.
        QSignalSpy cleared(&model, &CostsViewModel::costsChanged);
        model.loadCosts(booking.referenceAvail, booking.offerReference(1));
        QVERIFY(!model.hasCosts());
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(model.status(), Status::Loading);
        QTRY_COMPARE(model.status(), Status::Loaded);
        QCOMPARE(costsRequests(booking), 2);
    }

    void aFailureShowsAndARetrySendsAgain()
    {
        test::BookingStandin booking;
        UserDefaultsService::shared().setTarvoSessionId(booking.session);
        CostsViewModel model;
        const QString offer = booking.offerReference(0);

        booking.standin.server.setNextStatus(500, "down for maintenance", "text/plain");
        test::StdoutCapture out;
        bool threw = false;
        try {
            test::await(model.fetchCosts(booking.referenceAvail, offer));
        } catch (const NetworkError &) {
            threw = true;
        }
        QVERIFY(out.text().startsWith("ERROR: "));
        QVERIFY(threw);
        QCOMPARE(model.status(), Status::Failed);
        QCOMPARE(model.errorMessage(), u"An unexpected error occurred."_s);
        QVERIFY(!model.hasCosts());
        QCOMPARE(costsRequests(booking), 1);

        model.retry();
        QTRY_COMPARE(model.status(), Status::Loaded);
        QCOMPARE(costsRequests(booking), 2);
        QCOMPARE(shownReference(model), offer);
        QVERIFY(model.errorMessage().isEmpty());
        // Nothing to retry once the costs are here.
        model.retry();
        // A fetch counts as under way from its start until its answer is in, and the answer
        // needs the event loop: none is under way, so the call sent nothing.
        QVERIFY(!model.isFetching());
        QCOMPARE(costsRequests(booking), 2);

        // Asking for the failed offer again, as a screen does when it comes back, also sends.
        model.loadCosts(booking.referenceAvail, booking.offerReference(1));
        QTRY_COMPARE(model.status(), Status::Loaded);
        booking.standin.server.setNextStatus(503, "busy", "text/plain");
        model.loadCosts(booking.referenceAvail, offer);
        QTRY_COMPARE(model.status(), Status::Failed);
        model.loadCosts(booking.referenceAvail, offer);
        QTRY_COMPARE(model.status(), Status::Loaded);
        QCOMPARE(shownReference(model), offer);
        QCOMPARE(costsRequests(booking), 5);
    }

    // A screen's fetch that fails leaves one line that begins "Error: " and names the failure
    // by its kind: never the answer's body, which is the peer's to fill.
    void aFailedLoadIsLoggedByItsKind_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        // Off for a screen that shows the failure itself: no line of the view model's own.
        QTest::addColumn<bool>("reports");
        QTest::newRow("refused") << 503 << "secret maintenance note"_ba
                                 << u"serverError, status 503"_s << true;
        QTest::newRow("unreadable answer")
            << 200 << "secret, not JSON"_ba << u"kit error"_s << true;
        QTest::newRow("refused, not reported")
            << 503 << "secret maintenance note"_ba << QString() << false;
        QTest::newRow("unreadable answer, not reported")
            << 200 << "secret, not JSON"_ba << QString() << false;
    }

    void aFailedLoadIsLoggedByItsKind()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(bool, reports);
        test::BookingStandin booking;
        UserDefaultsService::shared().setTarvoSessionId(booking.session);
        CostsViewModel model;
        model.setProperty("reportsFailures", reports);
        booking.standin.server.setNextStatus(status, body, "text/plain");
        LogCapture log;
        model.loadCosts(booking.referenceAvail, booking.offerReference(0));
        QTRY_COMPARE(model.status(), Status::Failed);
        QStringList errors;
        for (const QString &line : log.lines())
            if (line.startsWith(u"Error: "_s))
                errors.append(line);
        QCOMPARE(errors, reports ? QStringList{u"Error: POST /costs, "_s + kind} : QStringList());
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(u"secret"_s), qPrintable(line));
    }

    void theAnswerForTheOfferAskedLastIsKept()
    {
        test::BookingStandin booking;
        UserDefaultsService::shared().setTarvoSessionId(booking.session);
        CostsViewModel model;
        const QString first = booking.offerReference(0);
        const QString second = booking.offerReference(1);

        // The first offer's answer is held back until after the second one's has arrived.
        booking.standin.server.holdAnswers();
        model.loadCosts(booking.referenceAvail, first);
        QTRY_COMPARE(costsRequests(booking), 1);
        booking.standin.server.holdAnswers(false);
        model.loadCosts(booking.referenceAvail, second);
        QTRY_COMPARE(model.status(), Status::Loaded);
        QCOMPARE(shownReference(model), second);
        QVERIFY(model.isFetching());

        QSignalSpy changes(&model, &CostsViewModel::costsChanged);
        booking.standin.server.releaseAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(!model.isFetching(), 10000);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(shownReference(model), second);
        QCOMPARE(model.currentCostId(), second);
        QCOMPARE(costsRequests(booking), 2);
    }

    void aFailureOfAnOfferLeftBehindIsNotShown()
    {
        test::BookingStandin booking;
        UserDefaultsService::shared().setTarvoSessionId(booking.session);
        CostsViewModel model;

        booking.standin.server.setNextStatus(500, "down", "text/plain");
        booking.standin.server.holdAnswers();
        test::StdoutCapture out;
        model.loadCosts(booking.referenceAvail, booking.offerReference(0));
        QTRY_COMPARE(costsRequests(booking), 1);
        booking.standin.server.holdAnswers(false);
        model.loadCosts(booking.referenceAvail, booking.offerReference(1));
        QTRY_COMPARE(model.status(), Status::Loaded);
        booking.standin.server.releaseAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(!model.isFetching(), 10000);
        QCOMPARE(model.status(), Status::Loaded);
        QCOMPARE(shownReference(model), booking.offerReference(1));
    }

    void anEmptyRateReferenceIsComparedLikeAnyOther()
    {
        test::BookingStandin booking;
        UserDefaultsService::shared().setTarvoSessionId(booking.session);
        CostsViewModel model;
        QSignalSpy statusChanges(&model, &CostsViewModel::statusChanged);
        QSignalSpy costsChanges(&model, &CostsViewModel::costsChanged);

        // Before any fetch the empty id is the current one: nothing is sent, nothing changes,
        // and no failure is reported.
        test::await(model.fetchCosts(booking.referenceAvail, QString()));
        QCOMPARE(model.status(), Status::Idle);
        QVERIFY(model.errorMessage().isEmpty());
        QVERIFY(!model.hasCosts());
        QCOMPARE(statusChanges.count(), 0);
        QCOMPARE(costsChanges.count(), 0);
        // Proof that the empty ask went nowhere: the next real one is the first request.
        model.loadCosts(booking.referenceAvail, booking.offerReference(0));
        QTRY_COMPARE(model.status(), Status::Loaded);
        QCOMPARE(costsRequests(booking), 1);

        // After another offer it is a new id: the costs go at once and the ask is sent as it
        // stands, with an empty "reference", which the service refuses.
        test::StdoutCapture out;
        bool threw = false;
        try {
            test::await(model.fetchCosts(booking.referenceAvail, QString()));
        } catch (const NetworkError &) {
            threw = true;
        }
        QVERIFY(threw);
        QVERIFY(!model.hasCosts());
        QCOMPARE(model.status(), Status::Failed);
        QCOMPARE(costsRequests(booking), 2);
        QCOMPARE(out.text().count("ERROR: "), 1);
    }

    void identifiersAreReadAtEachFetch()
    {
        test::BookingStandin booking;
        CostsViewModel model;
        UserDefaultsService::shared().setTarvoSessionId(booking.session);
        model.loadCosts(booking.referenceAvail, booking.offerReference(0));
        QTRY_COMPARE(model.status(), Status::Loaded);
        const QString renewed = booking.standin.server.issueSession();
        UserDefaultsService::shared().setTarvoSessionId(renewed);
        model.loadCosts(booking.referenceAvail, booking.offerReference(1));
        QTRY_COMPARE(model.status(), Status::Loaded);

        const auto sent = booking.standin.redirect->sent();
        QCOMPARE(sent.size(), 2);
        auto session = [](const standin::SentRequest &request) {
            for (const auto &[name, value] : request.headers) {
                if (name.toLower() == "tarvosessionid")
                    return value;
            }
            return QByteArray();
        };
        QCOMPARE(session(sent[0]), booking.session.toUtf8());
        QCOMPARE(session(sent[1]), renewed.toUtf8());
    }

    // A fresh installation whose configuration never came: both identifiers still go, empty.
    void identifiersNeverStoredAreSentEmpty()
    {
        m_settings = std::make_unique<test::IsolatedSettings>();
        test::BookingStandin booking;
        CostsViewModel model;
        model.loadCosts(booking.referenceAvail, booking.offerReference(0));
        QTRY_COMPARE(model.status(), Status::Failed);

        const auto received = booking.requestsTo(u"/costs"_s);
        QCOMPARE(received.size(), 1);
        QMap<QByteArray, QByteArray> headers;
        for (const auto &[name, value] : received[0].headers)
            headers.insert(name.toLower(), value);
        QVERIFY(headers.contains("ptid"));
        QVERIFY(headers.contains("tarvosessionid"));
        QCOMPARE(headers.value("ptid"), QByteArray());
        QCOMPARE(headers.value("tarvosessionid"), QByteArray());
    }

private:
    std::unique_ptr<test::IsolatedSettings> m_settings;
};

QTEST_GUILESS_MAIN(TestCostsViewModel)
#include "tst_costsviewmodel.moc"
