/*
 * Loads map tiles over https and keeps the decoded pictures in memory. request() decides whether
 * an address is worth a load, fetch() starts it, and finish() files the outcome as a picture or as
 * a time of failure, then tells the maps either way. An address stays in m_pending from fetch() to
 * finish(), which prevents a second load of it meanwhile.
 */
#include "TileCache.h"

#include "network/Logging.h"
#include "network/NetworkManager.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

int costOf(const QImage &image)
{
    // Costs are in KiB to match kMaxCachedKiB, and at least 1 so that a tiny picture is not free
    // to keep. A 256 by 256 tile at 4 bytes a pixel costs 256, so 128 of them fill the cache.
    return std::max(1, int(image.sizeInBytes() / 1024));
}

// Decodes a tile, refusing pictures too large to be a tile before they are unpacked.
QImage decodeTile(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A picture whose size the reader cannot tell beforehand is refused as well.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > TileCache::kMaxTileEdge
        || size.height() > TileCache::kMaxTileEdge)
        return {};
    return reader.read();
}

} // namespace

TileCache::TileCache(QObject *parent)
    : QObject(parent)
    , m_tiles(kMaxCachedKiB)
{
}

TileCache::~TileCache()
{
    // abort() emits finished(), so each reply is disconnected first; otherwise finish() would run
    // on a cache that is being destroyed.
    const auto replies = m_pending.values();
    m_pending.clear();
    for (QNetworkReply *reply : replies) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

TileCache *TileCache::forEngine(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    if (auto *cache = engine->findChild<TileCache *>(QString(), Qt::FindDirectChildrenOnly))
        return cache;
    return new TileCache(engine);
}

void TileCache::request(const QUrl &url)
{
    // A request over the limit is dropped, not queued, so the caller has to ask again.
    if (url.scheme() != "https"_L1 || m_tiles.contains(url) || m_pending.contains(url)
        || m_pending.size() >= kMaxPending)
        return;
    const auto failed = m_failedAt.constFind(url);
    if (failed != m_failedAt.cend()
        && QDateTime::currentMSecsSinceEpoch() - *failed < kRetryAfterMs)
        return;
    fetch(url);
}

void TileCache::fetch(const QUrl &url)
{
    QNetworkRequest request(url);
    // Like every load of the kit, a tile follows no redirect to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(30'000);
    QNetworkReply *reply = NetworkManager::shared().accessManager()->get(request);
    m_pending.insert(url, reply);
    // The abort ends in finished(), so an oversized tile is recorded as a failure too.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kMaxTileBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void TileCache::finish(QNetworkReply *reply)
{
    reply->deleteLater();
    const QUrl url = m_pending.key(reply);
    if (url.isEmpty())
        return;
    m_pending.remove(url);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QImage image;
    if (reply->error() == QNetworkReply::NoError && status == 200) {
        // An answer past the bound is no tile, even when a picture starts it.
        const QByteArray bytes = reply->read(kMaxTileBytes + 1);
        if (bytes.size() <= kMaxTileBytes)
            image = decodeTile(bytes);
    }
    // Network errors, statuses other than 200, oversized answers and undecodable pictures all end
    // here.
    if (image.isNull()) {
        qCDebug(lcNetwork) << "map tile unavailable:" << url.toDisplayString() << reply->error()
                           << status;
        // A long session with many failures keeps only the recent ones.
        if (m_failedAt.size() > 1024)
            m_failedAt.clear();
        m_failedAt.insert(url, QDateTime::currentMSecsSinceEpoch());
    } else {
        m_failedAt.remove(url);
        // m_tiles owns the picture from here on. Inserting may delete older ones, so a pointer
        // from tile() must not be kept.
        auto *stored = new QImage(std::move(image));
        m_tiles.insert(url, stored, costOf(*stored));
    }
    Q_EMIT tileFinished(url);
}

} // namespace tarvo
