#include "StandinFixture.h"

#include "components/TileCache.h"
#include "network/ApiEnvironment.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QUrl tile(int y)
{
    return QUrl(baseURL() + u"/tiles/16/31630/%1.png"_s.arg(y));
}

} // namespace

class TestTileCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only a small picture answered with 200 becomes a tile; anything else is dropped and not
    // asked for again at once.
    void keepsOnlySmallPictures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("kept");

        QTest::newRow("a tile") << 200 << png({256, 256}) << true;
        QTest::newRow("not found") << 404 << png({256, 256}) << false;
        QTest::newRow("no picture") << 200 << QByteArray("<html>nope</html>") << false;
        QTest::newRow("too many pixels") << 200 << png({4096, 4096}) << false;
        QTest::newRow("too many bytes")
            << 200 << png({256, 256}) + QByteArray(TileCache::kMaxTileBytes, 'x') << false;
    }
    void keepsOnlySmallPictures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, kept);
        test::StandinFixture standin;
        standin.server.setNextStatus(status, body, QByteArrayLiteral("image/png"));
        TileCache cache;
        QSignalSpy finished(&cache, &TileCache::tileFinished);
        cache.request(tile(21218));
        cache.request(tile(21218));
        QCOMPARE(cache.pendingCount(), 1);
        QVERIFY(finished.wait(10000));
        QCOMPARE(cache.contains(tile(21218)), kept);
        QCOMPARE(cache.tile(tile(21218)) != nullptr, kept);
        QCOMPARE(cache.pendingCount(), 0);
        // Here already, or failed a moment ago: nothing more is asked.
        cache.request(tile(21218));
        QCOMPARE(cache.pendingCount(), 0);
        QCOMPARE(standin.redirect->sent().size(), 1);
    }

    void fetchesOnlyHttps()
    {
        test::StandinFixture standin;
        TileCache cache;
        cache.request(QUrl(u"http://uat-booking.tarvo.test/tiles/1/0/0.png"_s));
        cache.request(QUrl(u"file:///etc/passwd"_s));
        QCOMPARE(cache.pendingCount(), 0);
        QVERIFY(standin.redirect->sent().isEmpty());
    }
};

QTEST_MAIN(TestTileCache)
#include "tst_tilecache.moc"
