// HTTP caching: what the kit's own access manager keeps and serves, what it does not, and
// that the kit's rules hold for an answer that comes from a cache.

#include "Await.h"
#include "StandinFixture.h"
#include "network/HttpCache.h"
#include "network/NetworkError.h"
#include "network/NetworkManager.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

struct Body
{
    QJsonObject toJson() const { return QJsonObject{{u"amount"_s, 1.5}}; }
};

QCoro::Task<QByteArray> send(QString url, QByteArray method)
{
    const Headers headers{{u"ptid"_s, u"host-cache"_s}};
    if (method == "POST")
        co_return co_await NetworkManager::shared().sendJSONRequest(QUrl(url), method, headers,
                                                                    Body{});
    co_return co_await NetworkManager::shared().sendJSONRequest(QUrl(url), method, headers);
}

QCoro::Task<QByteArray> get(QString url)
{
    return send(std::move(url), "GET");
}

QString httpDate(const QDateTime &time)
{
    return QLocale::c().toString(time.toUTC(), u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s);
}

// An answer as a peer writes it, with header lines of its own.
QByteArray answer(int status, const QByteArray &headers, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n" + headers
           + "Content-Type: application/json\r\nConnection: close\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QString urlOf(const test::RawHttpPeer &peer, const QString &path)
{
    return peer.baseUrl().toString() + path;
}

} // namespace

class TestHttpCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The kit keeps its cache under the application's cache location: here, a fresh one.
        QVERIFY(m_cacheHome.isValid());
        qputenv("XDG_CACHE_HOME", m_cacheHome.path().toLocal8Bit());
        NetworkManager::shared().setAccessManager(nullptr);
    }

    void init()
    {
        NetworkManager::shared().setAccessManager(nullptr);
        QAbstractNetworkCache *cache = NetworkManager::shared().accessManager()->cache();
        QVERIFY(cache);
        cache->clear();
    }

    void cleanup()
    {
        NetworkManager::shared().setAccessManager(nullptr);
        NetworkManager::shared().setLimits(NetworkManager::defaultLimits);
    }

    // Under the application's cache location, readable by its owner only.
    void cacheLivesPrivatelyUnderTheCacheLocation()
    {
        auto *cache =
            qobject_cast<QNetworkDiskCache *>(NetworkManager::shared().accessManager()->cache());
        QVERIFY(cache);
        const QString location = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QVERIFY(location.startsWith(m_cacheHome.path()));
        QCOMPARE(cache->cacheDirectory(), location + u"/tarvo/http/"_s);
        const QFile::Permissions permissions = QFileInfo(cache->cacheDirectory()).permissions();
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(permissions & owner, owner);
        QCOMPARE(permissions & others, QFile::Permissions());
        QVERIFY(cache->maximumCacheSize() > 0);
    }

    // Two GETs of an answer marked fresh for an hour: the second is served from the cache.
    // Requests with a body are never served from it.
    void answerMarkedFreshReachesTheServiceOnce()
    {
        standin::StandinServer server;
        QVERIFY(server.listen() != 0);
        server.setCacheControl("max-age=3600");
        const QString base = server.baseUrl().toString() + u"/car-api-app/api/v1"_s;

        const QByteArray first = test::await(get(base + u"/config"_s));
        QVERIFY(first.contains("tarvoSessionId"));
        QCOMPARE(test::await(get(base + u"/config"_s)), first);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests()[0].method, "GET"_ba);

        server.setNextStatus(200, "{}");
        server.setNextStatus(200, "{}");
        test::await(send(base + u"/avail"_s, "POST"));
        test::await(send(base + u"/avail"_s, "POST"));
        QCOMPARE(server.requests().size(), 3);
    }

    // How many of two GETs reach the peer, by what the answer says of itself.
    void whatIsKept_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<int>("arrivals");
        const QByteArray body = R"({"ok":true})";
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QTest::newRow("max-age") << answer(200, "Cache-Control: max-age=3600\r\n", body) << 1;
        QTest::newRow("Expires ahead")
            << answer(200, "Expires: " + httpDate(now.addSecs(3600)).toLatin1() + "\r\n", body)
            << 1;
        QTest::newRow("nothing said") << answer(200, "", body) << 2;
        QTest::newRow("max-age=0") << answer(200, "Cache-Control: max-age=0\r\n", body) << 2;
        QTest::newRow("Expires past")
            << answer(200, "Expires: " + httpDate(now.addSecs(-3600)).toLatin1() + "\r\n", body)
            << 2;
        QTest::newRow("no-store") << answer(200, "Cache-Control: no-store, max-age=3600\r\n", body)
                                  << 2;
        QTest::newRow("no-cache") << answer(200, "Cache-Control: max-age=3600, no-cache\r\n", body)
                                  << 2;
        // Qt keys its entries by address alone: an answer that differs by a request header
        // (the host or session identifier) could reach a request it was not meant for.
        QTest::newRow("Vary") << answer(200, "Cache-Control: max-age=3600\r\nVary: ptid\r\n", body)
                              << 2;
        QTest::newRow("error status") << answer(404, "Cache-Control: max-age=3600\r\n", body) << 2;
    }

    void whatIsKept()
    {
        QFETCH(QByteArray, response);
        QFETCH(int, arrivals);
        test::RawHttpPeer peer(response);
        const QString url = urlOf(peer, u"/config"_s);
        const bool ok = response.startsWith("HTTP/1.1 200");
        for (int i = 0; i < 2; ++i) {
            if (ok)
                QCOMPARE(test::await(get(url)), R"({"ok":true})"_ba);
            else
                QVERIFY_THROWS_EXCEPTION(NetworkError, test::await(get(url)));
        }
        QCOMPARE(peer.connections(), arrivals);
    }

    // A redirect is not kept: each GET meets it from the network, where the redirect rules
    // judge it, while the answer it leads to may come from the cache.
    void redirectsGoToTheNetworkEachTime()
    {
        test::RawHttpPeer peer;
        const QByteArray body = R"({"ok":true})";
        const QByteArray moved = "HTTP/1.1 301 Moved\r\nCache-Control: max-age=3600\r\n"
                                 "Connection: close\r\nContent-Length: 0\r\nLocation: "
                                 + urlOf(peer, u"/b"_s).toLatin1() + "\r\n\r\n";
        const QByteArray target = answer(200, "Cache-Control: max-age=3600\r\n", body);
        peer.setResponses({moved, target, moved, target});
        QCOMPARE(test::await(get(urlOf(peer, u"/a"_s))), body);
        QAbstractNetworkCache *cache = NetworkManager::shared().accessManager()->cache();
        QVERIFY(!cache->metaData(QUrl(urlOf(peer, u"/a"_s))).isValid());
        QVERIFY(cache->metaData(QUrl(urlOf(peer, u"/b"_s))).isValid());
        // Qt may open a spare connection on the way to the redirect's target, so the count
        // only says that the second GET reached the peer again.
        const int connections = peer.connections();
        QCOMPARE(test::await(get(urlOf(peer, u"/a"_s))), body);
        QVERIFY(peer.connections() > connections);
    }

    // An answer from the cache meets the same cap as one from the network.
    void capHoldsForAnAnswerFromTheCache()
    {
        const QByteArray body(4000, 'x');
        test::RawHttpPeer peer(answer(200, "Cache-Control: max-age=3600\r\n", body));
        const QString url = urlOf(peer, u"/locations"_s);
        QCOMPARE(test::await(get(url)), body);

        TransferLimits limits = NetworkManager::defaultLimits;
        limits.maxBody = 1024;
        NetworkManager::shared().setLimits(limits);
        try {
            test::await(get(url));
            QFAIL("an answer over the cap came through");
        } catch (const UrlError &e) {
            QCOMPARE(e.code(), UrlError::Code::dataLengthExceedsMaximum);
        }
        QCOMPARE(peer.connections(), 1);
    }

    // The kit leaves a host's manager as the host made it, and its GETs use the host's cache
    // like any other GET (a custom verb would have emptied the entry each time).
    void hostsManagerKeepsItsOwnCache()
    {
        QTemporaryDir directory;
        QNetworkAccessManager host;
        auto *hostCache = new QNetworkDiskCache(&host);
        hostCache->setCacheDirectory(directory.path());
        host.setCache(hostCache);
        NetworkManager::shared().setAccessManager(&host);
        QCOMPARE(NetworkManager::shared().accessManager()->cache(), hostCache);

        test::RawHttpPeer peer(answer(200, "Cache-Control: max-age=3600\r\n", "{}"));
        const QString url = urlOf(peer, u"/config"_s);
        QCOMPARE(test::await(get(url)), "{}"_ba);
        QCOMPARE(test::await(get(url)), "{}"_ba);
        QCOMPARE(peer.connections(), 1);
    }

private:
    QTemporaryDir m_cacheHome;
};

QTEST_GUILESS_MAIN(TestHttpCache)
#include "tst_httpcache.moc"
