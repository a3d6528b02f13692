#include "HttpCache.h"

#include "Logging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkRequest>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

bool isFresh(const QNetworkCacheMetaData &metaData)
{
    const QDateTime expiry = metaData.expirationDate();
    return expiry.isValid() && QDateTime::currentDateTimeUtc() < expiry;
}

// The directives of a Cache-Control value, lower case, without their arguments.
QList<QByteArray> directives(const QByteArray &value)
{
    QList<QByteArray> names;
    for (const QByteArray &part : value.split(',')) {
        const qsizetype equals = part.indexOf('=');
        const QByteArray name = (equals < 0 ? part : part.left(equals)).trimmed().toLower();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

} // namespace

HttpCache::HttpCache(QObject *parent)
    : QNetworkDiskCache(parent)
{
    setMaximumCacheSize(maximumSize);
}

QString HttpCache::defaultDirectory()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return location.isEmpty() ? QString() : location + u"/tarvo/http"_s;
}

HttpCache *HttpCache::create(const QString &directory, QObject *parent)
{
    if (directory.isEmpty() || !QDir().mkpath(directory))
        return nullptr;
    // The answers may name the traveller's searches: nobody else on the machine reads them.
    if (!QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        qCDebug(lcNetwork) << "the HTTP cache stays off: its folder cannot be made private";
        return nullptr;
    }
    auto *cache = new HttpCache(parent);
    cache->setCacheDirectory(directory);
    return cache;
}

bool HttpCache::isStorable(const QNetworkCacheMetaData &metaData)
{
    if (!metaData.isValid() || !metaData.saveToDisk() || !isFresh(metaData))
        return false;
    const int status =
        metaData.attributes().value(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return false;
    const QNetworkCacheMetaData::RawHeaderList headers = metaData.rawHeaders();
    for (const auto &[name, value] : headers) {
        if (name.compare("Vary", Qt::CaseInsensitive) == 0)
            return false;
        if (name.compare("Cache-Control", Qt::CaseInsensitive) == 0) {
            const QList<QByteArray> names = directives(value);
            if (names.contains("no-store") || names.contains("no-cache"))
                return false;
        }
    }
    return true;
}

QNetworkCacheMetaData HttpCache::metaData(const QUrl &url)
{
    QNetworkCacheMetaData found = QNetworkDiskCache::metaData(url);
    if (!found.isValid() || isFresh(found))
        return found;
    remove(url);
    return {};
}

QIODevice *HttpCache::prepare(const QNetworkCacheMetaData &metaData)
{
    if (!isStorable(metaData))
        return nullptr;
    return QNetworkDiskCache::prepare(metaData);
}

} // namespace tarvo
