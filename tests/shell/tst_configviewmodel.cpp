#include "Await.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"
#include "network/ApiEnvironment.h"
#include "network/NetworkError.h"
#include "shell/ConfigViewModel.h"
#include "shell/SessionGate.h"
#include "shell/UserDefaultsService.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tarvo;

namespace {

// Decodes straight into the record, so a fixture that no longer fits throws here, before the test
// proper begins.
ConfigResponse fixture()
{
    QFile file(QStringLiteral(TARVO_TEST_DATA "/config/config.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return json::decode<ConfigResponse>(file.readAll());
}

Country country(const QString &name, const QString &code)
{
    return {name, u"+1"_s, code, std::nullopt};
}

} // namespace

class TestConfigViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The settings must be in place before the identifier is stored, or the write would miss
        // them. QTest calls init() before every test function and every data row, so nothing
        // stored by one test reaches the next.
        m_settings = std::make_unique<test::IsolatedSettings>();
        UserDefaultsService::shared().setPtid(u"host-b"_s);
    }

    void startsPending()
    {
        ConfigViewModel vm;
        QCOMPARE(vm.status(), u"PENDING"_s);
        QVERIFY(vm.countries().isEmpty());
        QVERIFY(!vm.residencyCountry());
        QVERIFY(!vm.error());
    }

    void residencyPreset_data()
    {
        QTest::addColumn<QList<Country>>("countries");
        QTest::addColumn<QString>("answerCode");
        QTest::addColumn<QString>("expectedName"); // "" = no residency country
        QTest::newRow("match") << QList{country(u"Germany"_s, u"DE"_s),
                                        country(u"Ireland"_s, u"IE"_s)}
                               << u"IE"_s << u"Ireland"_s;
        // With two countries of the same code, the first in the list wins.
        QTest::newRow("first of two")
            << QList{country(u"Eire"_s, u"IE"_s), country(u"Ireland"_s, u"IE"_s)} << u"IE"_s
            << u"Eire"_s;
        // Codes are compared exactly, so "ie" does not match "IE".
        QTest::newRow("case-sensitive")
            << QList{country(u"Ireland"_s, u"ie"_s)} << u"IE"_s << QString();
        QTest::newRow("no match") << QList{country(u"Germany"_s, u"DE"_s)} << u"IE"_s << QString();
        QTest::newRow("no countries") << QList<Country>() << u"IE"_s << QString();
    }

    void residencyPreset()
    {
        QFETCH(QList<Country>, countries);
        QFETCH(QString, answerCode);
        QFETCH(QString, expectedName);
        ConfigViewModel vm;
        // Starts from the complete fixture and replaces only the two fields that the residency
        // country depends on.
        ConfigResponse answer = fixture();
        answer.countries = countries;
        answer.countryCode = answerCode;
        QSignalSpy residencyChanged(&vm, &ConfigViewModel::residencyCountryChanged);
        vm.setConfigResponse(answer); // an assignment from outside re-derives it at once
        // One signal is expected in every row, including those where no country matches and the
        // value stays empty.
        QCOMPARE(residencyChanged.size(), 1);
        QCOMPARE(vm.residencyCountry() ? vm.residencyCountry()->name : QString(), expectedName);
        // Taking the answer away must also take away the country derived from it.
        vm.setConfigResponse(std::nullopt);
        QVERIFY(!vm.residencyCountry());
    }

    void fetchCarriesTheStoredHostIdentifierOnly()
    {
        test::StandinFixture standin;
        ConfigViewModel vm;
        test::await(vm.fetchConfigAsync());

        QCOMPARE(vm.status(), u"SUCCESS"_s);
        const auto sent = standin.redirect->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].url.toString(), configURL());
        QCOMPARE(sent[0].method, "GET"_ba);
        // Compares the full header list: a first fetch has no session yet, so the host identifier
        // is the only header.
        QCOMPARE(sent[0].headers, (QList<QPair<QByteArray, QByteArray>>{{"ptid", "host-b"}}));
        QVERIFY(!sent[0].hasBody);

        const QString session = vm.configResponse()->tarvoSessionId;
        // The identifier must be one that this server handed out, and the same one must have been
        // stored for later requests.
        QVERIFY(standin.server.isIssuedSession(session));
        QCOMPARE(UserDefaultsService::shared().tarvoSessionId(), session);
        QVERIFY(!vm.countries().isEmpty());
        QCOMPARE(vm.residencyCountry()->countryCode, vm.configResponse()->countryCode);
    }

    void failuresKeepTheEarlierAnswer()
    {
        test::StandinFixture standin;
        ConfigViewModel vm;

        // A failed fetch on a fresh installation stores nothing.
        standin.server.setNextStatus(500, R"({"name":"Oops"})");
        test::await(vm.fetchConfigAsync());
        QCOMPARE(vm.status(), u"FAILED"_s);
        QCOMPARE(UserDefaultsService::shared().tarvoSessionId(), QString());
        // An exception pointer can only be inspected by rethrowing it, and it must not be null. An
        // error of another type would escape the handler and fail the test.
        try {
            std::rethrow_exception(vm.error());
        } catch (const NetworkError &e) {
            QCOMPARE(e.kind(), NetworkError::Kind::serverError);
            QCOMPARE(e.statusCode(), 500);
            QCOMPARE(e.text(), uR"({"name":"Oops"})"_s);
        }

        // A success after a failure leaves the error as it was.
        test::await(vm.fetchConfigAsync());
        QCOMPARE(vm.status(), u"SUCCESS"_s);
        QVERIFY(vm.error());
        // Copies, because the view model's own values may be replaced by the fetch that follows.
        const ConfigResponse first = *vm.configResponse();
        const Country residency = *vm.residencyCountry();

        // A failure after a success keeps answer, residency and session.
        standin.server.setNextStatus(200, R"({"countryCode":"IE"})");
        test::await(vm.fetchConfigAsync());
        QCOMPARE(vm.status(), u"FAILED"_s);
        QVERIFY(vm.configResponse() == first);
        QVERIFY(*vm.residencyCountry() == residency);
        QCOMPARE(UserDefaultsService::shared().tarvoSessionId(), first.tarvoSessionId);
        QVERIFY(vm.errorText().contains(u"language"_s));
    }

    void overlappingFetchesEachWriteTheirOutcome()
    {
        test::StandinFixture standin;
        standin.server.setDelay(100ms);
        // One of the two fetches gets this failure and the other the normal answer.
        standin.server.setNextStatus(503, "busy");
        ConfigViewModel vm;
        QSignalSpy statusChanged(&vm, &ConfigViewModel::statusChanged);
        // The event loop does not run between the two calls, so the second starts before the first
        // can be answered.
        vm.fetchConfig();
        vm.fetchConfig();
        // Each fetch changes the status once when it ends, so two changes mean that both are done.
        // The failure must not outlast the success, and two requests at the server show that the
        // calls were not merged.
        QTRY_COMPARE(statusChanged.size(), 2);
        QCOMPARE(vm.status(), u"SUCCESS"_s);
        QCOMPARE(standin.server.requests().size(), 2);
    }

    // The panel may go while "/config" is on its way; the service has opened the new session
    // all the same, and the requests after it must carry that one, not the one it replaced.
    void answerAfterTheViewModelIsGoneStillStoresItsSession()
    {
        test::StandinFixture standin;
        // A recognisable old value, so that the last checks can tell whether the new identifier
        // really replaced it.
        UserDefaultsService::shared().setTarvoSessionId(u"replaced-session"_s);
        standin.server.setDelay(200ms);
        auto vm = std::make_unique<ConfigViewModel>();
        vm->fetchConfig();
        // Watches the network manager rather than the view model, which will be gone by the time
        // the answer arrives.
        QSignalSpy answered(standin.redirect.get(), &QNetworkAccessManager::finished);
        // The request must have reached the server before the view model is destroyed; the 200 ms
        // delay then keeps the answer outstanding.
        QTRY_COMPARE(standin.server.requests().size(), 1);
        vm.reset();
        // The answer arrives and is decoded in the background.
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 10000);
        test::letBackgroundWorkEnd();
        // The view model can no longer be asked, so the expected identifier is read from the
        // answer the server recorded.
        const QString issued =
            json::decode<ConfigResponse>(standin.server.requests()[0].answer).tarvoSessionId;
        QVERIFY(!issued.isEmpty());
        QTRY_COMPARE(UserDefaultsService::shared().tarvoSessionId(), issued);
        // The gate must be released even though the object that began the fetch no longer exists.
        QVERIFY(!SessionGate::shared().isFetching());
    }

private:
    // Held as a member so that the isolated settings last through the whole test function, not
    // just through init().
    std::unique_ptr<test::IsolatedSettings> m_settings;
};

QTEST_GUILESS_MAIN(TestConfigViewModel)
#include "tst_configviewmodel.moc"
