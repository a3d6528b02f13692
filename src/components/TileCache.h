#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QUrl>

class QNetworkReply;
class QQmlEngine;

namespace tarvo {

// Map tiles held in memory: fetched once through the kit's access manager, decoded, and
// kept up to a bound (older tiles go first). A tile that failed is asked for again only after
// a while, so a missing tile does not cause a request on every frame.
class TileCache : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxTileBytes = 512 * 1024;
    static constexpr int kMaxTileEdge = 1024;
    static constexpr int kMaxCachedKiB = 32 * 1024;
    static constexpr int kMaxPending = 48;
    static constexpr int kRetryAfterMs = 30'000;

    explicit TileCache(QObject *parent = nullptr);
    ~TileCache() override;

    // The cache shared by the maps of one QML engine (made on first use), so a map sheet that
    // opens again finds its tiles.
    static TileCache *forEngine(QQmlEngine *engine);

    // The tile at `url` when it is here, otherwise null.
    const QImage *tile(const QUrl &url) const { return m_tiles.object(url); }
    // Fetches the tile at `url` unless it is here, on its way or failed a moment ago. Only
    // https addresses are fetched.
    void request(const QUrl &url);
    bool contains(const QUrl &url) const { return m_tiles.contains(url); }
    int pendingCount() const { return int(m_pending.size()); }

Q_SIGNALS:
    // A tile arrived (or failed): maps showing it draw again.
    void tileFinished(const QUrl &url);

private:
    void fetch(const QUrl &url);
    void finish(QNetworkReply *reply);

    QCache<QUrl, QImage> m_tiles;
    QHash<QUrl, QNetworkReply *> m_pending;
    QHash<QUrl, qint64> m_failedAt;
};

} // namespace tarvo
