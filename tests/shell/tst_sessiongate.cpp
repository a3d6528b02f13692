#include "Await.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"

#include "features/results/ResultsViewModel.h"
#include "features/search/LocationGroupsModel.h"
#include "features/search/SearchViewModel.h"
#include "models/availability/SearchCriteria.h"
#include "network/HttpCache.h"
#include "network/NetworkError.h"
#include "shell/ConfigViewModel.h"
#include "shell/SessionGate.h"
#include "shell/UserDefaultsService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDiskCache>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tarvo;
using standin::Fault;
using standin::FaultMode;
using standin::RecordedRequest;

namespace {

QByteArray sessionOf(const RecordedRequest &request)
{
    for (const auto &[name, value] : request.headers) {
        if (name.toLower() == "tarvosessionid")
            return value;
    }
    return {};
}

QString endpointOf(const RecordedRequest &request)
{
    return request.path.section(u'/', -1);
}

QStringList endpointsOf(const QList<RecordedRequest> &requests)
{
    QStringList names;
    for (const RecordedRequest &request : requests)
        names.append(endpointOf(request));
    return names;
}

SearchCriteria dublinCriteria()
{
    Location dublin;
    dublin.iataCode = u"DUB"_s;
    dublin.name = u"Dublin Airport"_s;
    SearchCriteria criteria;
    criteria.pickupLocation = dublin;
    criteria.pickupDate = QDateTime(QDate(2027, 6, 5), QTime(8, 0));
    criteria.pickupTime = u"10:00"_s;
    criteria.dropoffDate = QDateTime(QDate(2027, 6, 9), QTime(8, 0));
    criteria.dropoffTime = u"09:30"_s;
    criteria.driverAge = 45;
    criteria.currencyCode = u"EUR"_s;
    criteria.residency = u"IE"_s;
    criteria.countryCode = u"IE"_s;
    return criteria;
}

// A location search and an availability search, as the search panel makes them.
struct Searches
{
    SearchViewModel search;
    ResultsViewModel results;

    void start(const QString &endpoint)
    {
        if (endpoint == u"locations")
            search.fetchLocations(u"Dub"_s);
        else
            results.search(dublinCriteria());
    }
    bool answered(const QString &endpoint) const
    {
        return endpoint == u"locations" ? search.groupedLocations()->count() > 0
                                        : results.hasAvailResponse();
    }
    bool failed(const QString &endpoint) const
    {
        return endpoint == u"locations" ? search.errorMessage().has_value()
                                        : !results.errorMessage().isEmpty();
    }
};

} // namespace

// The session that requests carry, against the stand-in: they wait for the configuration under
// way, and a session the service refuses is renewed once and the request sent once more.
class TestSessionGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<test::IsolatedSettings>();
        UserDefaultsService::shared().setPtid(u"gate-host"_s);
    }

    void requestsWaitForTheConfigurationUnderWay_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("fetching");
        QTest::newRow("location search, configuration under way") << u"locations"_s << true;
        QTest::newRow("search, configuration under way") << u"avail"_s << true;
        QTest::newRow("location search, nothing under way") << u"locations"_s << false;
        QTest::newRow("search, nothing under way") << u"avail"_s << false;
    }

    void requestsWaitForTheConfigurationUnderWay()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, fetching);
        test::StandinFixture standin;
        ConfigViewModel config;
        // What a request finds when it arrives: whether the configuration had answered.
        QStringList configAnsweredOnArrival;
        connect(&standin.server, &standin::StandinServer::requestRecorded, this,
                [&](const RecordedRequest &request) {
                    if (endpointOf(request) == endpoint)
                        configAnsweredOnArrival.append(config.status());
                });
        if (fetching) {
            // A session of an earlier run, which the service no longer knows.
            UserDefaultsService::shared().setTarvoSessionId(u"session-of-yesterday"_s);
            standin.server.setFault(u"/config"_s, Fault{FaultMode::slow, 700ms});
            config.fetchConfig();
            QVERIFY(SessionGate::shared().isFetching());
        } else {
            UserDefaultsService::shared().setTarvoSessionId(standin.server.issueSession());
        }

        Searches searches;
        searches.start(endpoint);
        QTRY_VERIFY_WITH_TIMEOUT(searches.answered(endpoint) || searches.failed(endpoint), 10000);
        QVERIFY(searches.answered(endpoint));

        const auto received = standin.server.requests();
        const QStringList expected =
            fetching ? QStringList{u"config"_s, endpoint} : QStringList{endpoint};
        QCOMPARE(endpointsOf(received), expected);
        QCOMPARE(received.last().status, 200);
        QCOMPARE(sessionOf(received.last()),
                 UserDefaultsService::shared().tarvoSessionId().toUtf8());
        if (fetching) {
            QCOMPARE(configAnsweredOnArrival, QStringList{u"SUCCESS"_s});
            const QJsonObject answer = QJsonDocument::fromJson(received.first().answer).object();
            QCOMPARE(sessionOf(received.last()), answer[u"tarvoSessionId"_s].toString().toUtf8());
        }
    }

    // The service forgot its sessions: the two requests under way meet 401 together, one new
    // session serves both, and each goes once more.
    void refusedSessionIsRenewedOnceForAll()
    {
        test::StandinFixture standin;
        ConfigViewModel config;
        test::await(config.fetchConfigAsync());
        const QString first = UserDefaultsService::shared().tarvoSessionId();
        standin.server.expireSessions();
        standin.server.clearRequests();

        Searches searches;
        searches.start(u"locations"_s);
        searches.start(u"avail"_s);
        QTRY_VERIFY_WITH_TIMEOUT(searches.answered(u"locations"_s) && searches.answered(u"avail"_s),
                                 10000);

        const QString renewed = UserDefaultsService::shared().tarvoSessionId();
        QVERIFY(renewed != first);
        QStringList sent = endpointsOf(standin.server.requests());
        QCOMPARE(sent.count(u"config"_s), 1);
        QCOMPARE(sent.count(u"locations"_s), 2);
        QCOMPARE(sent.count(u"avail"_s), 2);
        for (const RecordedRequest &request : standin.server.requests()) {
            if (endpointOf(request) == u"config")
                continue;
            QCOMPARE(sessionOf(request), (request.status == 401 ? first : renewed).toUtf8());
        }
    }

    // A second refusal stands: the failure shows as any other, after one renewal and two tries.
    void secondRefusalStands()
    {
        test::StandinFixture standin;
        ConfigViewModel config;
        test::await(config.fetchConfigAsync());
        standin.server.setFault(u"/avail"_s, FaultMode::unauthorized);
        standin.server.clearRequests();

        Searches searches;
        searches.start(u"avail"_s);
        QTRY_VERIFY_WITH_TIMEOUT(searches.failed(u"avail"_s), 10000);
        QCOMPARE(searches.results.errorMessage(), u"An unexpected error occurred."_s);
        QCOMPARE(endpointsOf(standin.server.requests()),
                 (QStringList{u"avail"_s, u"config"_s, u"avail"_s}));
        QCOMPARE(config.status(), u"SUCCESS"_s);
    }

    // The service marks "/config" fresh for an hour, and the access manager keeps it: in a
    // host's disk cache, or in the cache the kit gives its own manager. A later appearance is
    // served as the answer allows, but the renewal after a 401 asks the service, and the
    // request goes once more with the new session, which the cache then keeps.
    void renewalAsksTheServicePastTheCache_data()
    {
        QTest::addColumn<bool>("kitCache");
        QTest::newRow("host's disk cache") << false;
        QTest::newRow("kit's own cache") << true;
    }

    void renewalAsksTheServicePastTheCache()
    {
        QFETCH(bool, kitCache);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        test::StandinFixture standin;
        standin.server.setCacheControl("max-age=3600");
        if (kitCache) {
            standin.redirect->setCache(HttpCache::create(folder.path()));
        } else {
            auto *cache = new QNetworkDiskCache;
            cache->setCacheDirectory(folder.path());
            standin.redirect->setCache(cache);
        }
        QVERIFY(standin.redirect->cache());
        const auto configsSent = [&standin] {
            return endpointsOf(standin.server.requests()).count(u"config"_s);
        };

        ConfigViewModel config;
        test::await(config.fetchConfigAsync());
        const QString first = UserDefaultsService::shared().tarvoSessionId();
        QVERIFY(!first.isEmpty());
        test::await(config.fetchConfigAsync());
        QCOMPARE(configsSent(), 1);
        QCOMPARE(UserDefaultsService::shared().tarvoSessionId(), first);

        standin.server.expireSessions();
        standin.server.clearRequests();
        Searches searches;
        searches.start(u"avail"_s);
        QTRY_VERIFY_WITH_TIMEOUT(searches.answered(u"avail"_s) || searches.failed(u"avail"_s),
                                 10000);
        QVERIFY2(searches.answered(u"avail"_s), qPrintable(searches.results.errorMessage()));
        const auto sent = standin.server.requests();
        QCOMPARE(endpointsOf(sent), (QStringList{u"avail"_s, u"config"_s, u"avail"_s}));
        const QString renewed = UserDefaultsService::shared().tarvoSessionId();
        QVERIFY(renewed != first);
        QCOMPARE(sessionOf(sent.last()), renewed.toUtf8());

        standin.server.clearRequests();
        test::await(config.fetchConfigAsync());
        QCOMPARE(configsSent(), 0);
        QCOMPARE(UserDefaultsService::shared().tarvoSessionId(), renewed);
    }

    // Without a configuration to renew it, or when its fetch fails, a refused request is not
    // sent again.
    void noRenewalNoSecondTry_data()
    {
        QTest::addColumn<bool>("withConfig");
        QTest::newRow("no configuration") << false;
        QTest::newRow("configuration fails") << true;
    }

    void noRenewalNoSecondTry()
    {
        QFETCH(bool, withConfig);
        test::StandinFixture standin;
        UserDefaultsService::shared().setTarvoSessionId(u"session-of-yesterday"_s);
        std::unique_ptr<ConfigViewModel> config;
        if (withConfig) {
            config = std::make_unique<ConfigViewModel>();
            standin.server.setFault(u"/config"_s, FaultMode::serverError);
        }

        Searches searches;
        searches.start(u"avail"_s);
        QTRY_VERIFY_WITH_TIMEOUT(searches.failed(u"avail"_s), 10000);
        const QStringList sent = endpointsOf(standin.server.requests());
        const QStringList expected =
            withConfig ? QStringList{u"avail"_s, u"config"_s} : QStringList{u"avail"_s};
        QCOMPARE(sent, expected);
        if (config)
            QCOMPARE(config->status(), u"FAILED"_s);
    }

private:
    std::unique_ptr<test::IsolatedSettings> m_settings;
};

QTEST_MAIN(TestSessionGate)
#include "tst_sessiongate.moc"
