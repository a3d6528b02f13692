// HTTP caching: what the kit's own access manager keeps and serves, what it does not, and
// that the kit's rules hold for an answer that comes from a cache.

#include "Await.h"
#include "StandinFixture.h"
#include "network/HttpCache.h"
#include "network/NetworkError.h"
#include "network/NetworkManager.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <numeric>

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

QByteArray headerOf(const QList<QPair<QByteArray, QByteArray>> &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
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
        // A host's console carries only what the kit means to print: no warning of Qt's, as
        // from aborting a reply that failed already or trimming a cache that has no folder.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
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
        QTest::newRow("Vary with the encoding and more")
            << answer(200, "Cache-Control: max-age=3600\r\nVary: Accept-Encoding, ptid\r\n", body)
            << 2;
        QTest::newRow("Vary on two lines") << answer(
            200, "Cache-Control: max-age=3600\r\nVary: Accept-Encoding\r\nVary: Origin\r\n", body)
                                           << 2;
        QTest::newRow("Vary *") << answer(200, "Cache-Control: max-age=3600\r\nVary: *\r\n", body)
                                << 2;
        // Qt sends the same Accept-Encoding on every request and decodes the answer itself.
        QTest::newRow("Vary: Accept-Encoding")
            << answer(200, "Cache-Control: max-age=3600\r\nVary: accept-encoding\r\n", body) << 1;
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

    // An answer that can be checked with the service (ETag, Last-Modified) is kept; once stale,
    // the next GET asks whether it still holds. "304 Not Modified" serves the kept copy; any
    // other outcome is what the caller gets, never the stale copy in its place: Qt would serve
    // it for a 5xx answer.
    void staleEntryIsCheckedWithTheService_data()
    {
        QTest::addColumn<QByteArray>("cacheControl");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("validators only, not modified") << QByteArray() << u"not modified"_s;
        QTest::newRow("expired at once, not modified") << "max-age=0"_ba << u"not modified"_s;
        QTest::newRow("changed") << QByteArray() << u"changed"_s;
        QTest::newRow("server error") << QByteArray() << u"server error"_s;
        QTest::newRow("expired at once, server error") << "max-age=0"_ba << u"server error"_s;
        QTest::newRow("connection reset") << QByteArray() << u"reset"_s;
    }
    void staleEntryIsCheckedWithTheService()
    {
        QFETCH(QByteArray, cacheControl);
        QFETCH(QString, outcome);
        standin::StandinServer server;
        QVERIFY(server.listen() != 0);
        server.setCacheControl(cacheControl);
        server.setValidators(true);
        const QString url = server.baseUrl().toString() + u"/car-api-app/api/v1/config"_s;
        const QByteArray first = R"({"v":1})";
        const QByteArray second = R"({"v":2})";

        server.setNextStatus(200, first);
        QCOMPARE(test::await(get(url)), first);
        const QByteArray etag = headerOf(server.requests().constLast().answerHeaders, "ETag");
        QVERIFY(!etag.isEmpty());

        if (outcome == u"not modified") {
            server.setNextStatus(200, first);
            QCOMPARE(test::await(get(url)), first);
            QCOMPARE(server.requests().constLast().status, 304);
        } else if (outcome == u"changed") {
            server.setNextStatus(200, second);
            QCOMPARE(test::await(get(url)), second);
            QCOMPARE(server.requests().constLast().status, 200);
            // The new answer replaced the old one: the next check names it.
            server.setNextStatus(200, second);
            QCOMPARE(test::await(get(url)), second);
            QCOMPARE(server.requests().constLast().status, 304);
        } else if (outcome == u"server error") {
            server.setNextStatus(503, R"({"message":"down"})");
            try {
                test::await(get(url));
                QFAIL("the stale copy was served in place of a 503");
            } catch (const NetworkError &e) {
                QCOMPARE(e.kind(), NetworkError::Kind::serverError);
                QCOMPARE(e.statusCode(), 503);
            }
        } else {
            server.setFault(u"/config"_s, standin::FaultMode::reset);
            QVERIFY_THROWS_EXCEPTION(UrlError, test::await(get(url)));
        }
        // The second GET asked with the first answer's tag.
        QVERIFY(server.requests().size() >= 2);
        QCOMPARE(headerOf(server.requests().at(1).headers, "If-None-Match"), etag);

        // What the cache keeps is what the service said.
        auto *cache =
            qobject_cast<QNetworkDiskCache *>(NetworkManager::shared().accessManager()->cache());
        QVERIFY(cache);
        const QNetworkCacheMetaData stored = cache->QNetworkDiskCache::metaData(QUrl(url));
        for (const auto &[name, value] : stored.rawHeaders())
            QVERIFY2(!value.contains("tarvo-stale"), name + ": " + value);
    }

    // Last-Modified alone is a validator too: a 304 serves the kept copy.
    void lastModifiedAloneIsChecked()
    {
        const QByteArray body = R"({"ok":true})";
        const QByteArray modified =
            "Last-Modified: " + httpDate(QDateTime::currentDateTimeUtc().addDays(-1)).toLatin1()
            + "\r\n";
        test::RawHttpPeer peer;
        peer.setResponses({answer(200, modified, body),
                           "HTTP/1.1 304 Not Modified\r\nConnection: close\r\n\r\n"});
        const QString url = urlOf(peer, u"/config"_s);
        QCOMPARE(test::await(get(url)), body);
        QCOMPARE(test::await(get(url)), body);
        QCOMPARE(peer.connections(), 2);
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
        // Qt may open a spare connection on the way to the redirect's target and send the next
        // GET on it, so the answers tell that the second GET reached the peer again.
        const int answered = peer.answered();
        QCOMPARE(test::await(get(urlOf(peer, u"/a"_s))), body);
        QVERIFY(peer.answered() > answered);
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

    // Making the cache does not walk its folder: one over the limit keeps every entry until an
    // answer is stored, which trims it below the limit; one under it is counted as it is.
    void folderIsTrimmedOnlyWhenAnAnswerIsStored_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("entryBytes");
        QTest::newRow("under the limit") << 12 << (1 << 10);
        QTest::newRow("over the limit") << 40 << (1 << 20);
    }
    void folderIsTrimmedOnlyWhenAnAnswerIsStored()
    {
        QFETCH(int, entries);
        QFETCH(int, entryBytes);
        QTemporaryDir directory;
        // Entries left by an earlier run, where Qt keeps them.
        const QString data = directory.path() + u"/data8/"_s;
        for (int i = 0; i < entries; ++i) {
            const QString folder = data + QString::number(i % 16, 16);
            QVERIFY(QDir().mkpath(folder));
            QFile entry(folder + u"/entry%1.d"_s.arg(i));
            QVERIFY(entry.open(QIODevice::WriteOnly));
            QCOMPARE(entry.write(QByteArray(entryBytes, 'x')), qint64(entryBytes));
        }
        auto entriesOnDisk = [&] {
            QList<qint64> sizes;
            QDirIterator it(directory.path(), {u"*.d"_s}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                sizes.append(it.nextFileInfo().size());
            return sizes;
        };

        std::unique_ptr<HttpCache> cache(HttpCache::create(directory.path()));
        QVERIFY(cache);
        QCOMPARE(entriesOnDisk().size(), entries);

        QNetworkCacheMetaData metaData;
        metaData.setUrl(QUrl(u"https://service.example/config"_s));
        metaData.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(3600));
        metaData.setAttributes({{QNetworkRequest::HttpStatusCodeAttribute, 200}});
        QIODevice *device = cache->prepare(metaData);
        QVERIFY(device);
        device->write("{}");
        cache->insert(device);

        const QList<qint64> sizes = entriesOnDisk();
        const qint64 held = std::accumulate(sizes.cbegin(), sizes.cend(), qint64(0));
        QVERIFY(held < HttpCache::maximumSize);
        if (qint64(entries) * entryBytes < HttpCache::maximumSize)
            QCOMPARE(sizes.size(), entries + 1);
        else
            QVERIFY(sizes.size() < entries);
        QCOMPARE(cache->cacheSize(), held);
        QVERIFY(cache->metaData(metaData.url()).isValid());
    }

private:
    QTemporaryDir m_cacheHome;
};

QTEST_GUILESS_MAIN(TestHttpCache)
#include "tst_httpcache.moc"
