#pragma once

#include <QFuture>
#include <QNetworkDiskCache>

#include <optional>

namespace tarvo {

// The HTTP cache of the kit's own access manager: answers to GET that the service marks as
// fresh for a while (Cache-Control max-age or Expires) are kept on disk and served from there
// until they expire; answers that carry a validator (ETag or Last-Modified) are kept too, and
// once stale Qt asks the service whether they still hold (If-None-Match, If-Modified-Since),
// serving the kept copy on "304 Not Modified".
//
// Stricter than Qt's disk cache alone, which keys its entries by address only and serves a
// stale copy in place of a 5xx answer:
// - only a 2xx answer with an expiry still ahead or a validator is stored, so that a redirect
//   always goes to the network and the redirect rules see it, and no answer lingers that can
//   neither be served nor checked;
// - no answer that says it varies with a request header (Vary), as the kit's answers may
//   differ by host or session identifier under one address; Accept-Encoding alone is no
//   reason, as Qt sends the same one on every request;
// - none marked no-store or no-cache;
// - an entry past its expiry is handed to Qt only to be checked with the service, marked so
//   that Qt never serves it in place of a 5xx answer or a failure; one that cannot be checked
//   is dropped when it is looked up.
class HttpCache : public QNetworkDiskCache
{
    Q_OBJECT

public:
    // Pictures of a few searches and the service's small answers; Qt drops the oldest beyond.
    static constexpr qint64 maximumSize = 32 << 20;

    // A cache under `directory`, which is created readable by its owner only; none when it
    // cannot be.
    static HttpCache *create(const QString &directory, QObject *parent = nullptr);
    // Where the kit keeps it: under the application's cache location; empty when there is none.
    static QString defaultDirectory();

    // Whether an answer described by `metaData` may be stored.
    static bool isStorable(const QNetworkCacheMetaData &metaData);

    QNetworkCacheMetaData metaData(const QUrl &url) override;
    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override;

protected:
    qint64 expire() override;

private:
    HttpCache(const QString &directory, QObject *parent);

    // What the folder held when the cache was made, measured on a worker thread; taken when Qt
    // first needs the size.
    std::optional<QFuture<qint64>> m_measured;
    bool m_sizeLeftUnknown = false;
};

} // namespace tarvo
