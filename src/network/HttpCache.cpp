#include "HttpCache.h"

#include "Logging.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// Added to the Cache-Control of a stale entry while Qt checks it with the service. Qt then asks
// the network even where its own reckoning would call the entry fresh, and does not serve it in
// place of a 5xx answer. The private directive tells the addition from what the service said,
// so that it never reaches the disk.
constexpr QByteArrayView revalidationMark = "must-revalidate, tarvo-stale";

bool isFresh(const QNetworkCacheMetaData &metaData)
{
    const QDateTime expiry = metaData.expirationDate();
    return expiry.isValid() && QDateTime::currentDateTimeUtc() < expiry;
}

bool isHeader(const QByteArray &name, QByteArrayView wanted)
{
    return QByteArrayView(name).compare(wanted, Qt::CaseInsensitive) == 0;
}

// Whether the service can be asked if the entry still holds.
bool hasValidator(const QNetworkCacheMetaData &metaData)
{
    const QNetworkCacheMetaData::RawHeaderList headers = metaData.rawHeaders();
    return std::any_of(headers.cbegin(), headers.cend(), [](const auto &header) {
        return (isHeader(header.first, "ETag") || isHeader(header.first, "Last-Modified"))
               && !header.second.trimmed().isEmpty();
    });
}

// The items of a comma-separated header value, lower case, without their arguments.
QList<QByteArray> items(const QByteArray &value)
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

// Qt sends the same Accept-Encoding on every request and decodes the answer itself, so an
// answer that varies with that alone fits every request for its address.
bool variesOnlyWithEncoding(const QByteArray &vary)
{
    const QList<QByteArray> names = items(vary);
    return std::all_of(names.cbegin(), names.cend(),
                       [](const QByteArray &name) { return name == "accept-encoding"; });
}

QNetworkCacheMetaData markedForRevalidation(QNetworkCacheMetaData metaData)
{
    QNetworkCacheMetaData::RawHeaderList headers = metaData.rawHeaders();
    // Qt reads the first Cache-Control line only; the mark joins it so that its max-age still
    // counts when a 304 refreshes the entry.
    const auto control = std::find_if(headers.begin(), headers.end(), [](const auto &header) {
        return isHeader(header.first, "Cache-Control");
    });
    if (control == headers.end())
        headers.append({QByteArrayLiteral("Cache-Control"), revalidationMark.toByteArray()});
    else
        control->second += ", " + revalidationMark.toByteArray();
    metaData.setRawHeaders(headers);
    return metaData;
}

QNetworkCacheMetaData withoutMark(QNetworkCacheMetaData metaData)
{
    const QByteArray appended = ", " + revalidationMark.toByteArray();
    QNetworkCacheMetaData::RawHeaderList headers;
    for (auto [name, value] : metaData.rawHeaders()) {
        if (isHeader(name, "Cache-Control")) {
            if (value == revalidationMark)
                continue;
            if (value.endsWith(appended))
                value.chop(appended.size());
        }
        headers.append({name, value});
    }
    metaData.setRawHeaders(headers);
    return metaData;
}

// The bytes of the entries under `directory`, as Qt counts them when it trims the cache.
qint64 folderSize(const QString &directory)
{
    qint64 total = 0;
    QDirIterator it(directory, {u"*.d"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += it.nextFileInfo().size();
    return total;
}

} // namespace

HttpCache::HttpCache(const QString &directory, QObject *parent)
    : QNetworkDiskCache(parent)
{
    // The folder first: Qt warns when it has no folder to trim. Setting a smaller size makes
    // Qt walk the whole folder at once, thousands of files on the thread that asked for the
    // kit's first request: they are measured on a worker thread instead, and the size stays
    // unknown to Qt until it stores an answer.
    setCacheDirectory(directory);
    m_measured = QtConcurrent::run(folderSize, cacheDirectory());
    m_sizeLeftUnknown = true;
    setMaximumCacheSize(maximumSize);
    m_sizeLeftUnknown = false;
}

qint64 HttpCache::expire()
{
    if (m_sizeLeftUnknown)
        return -1; // Qt asks again when it needs the size
    if (m_measured) {
        // Waits for the measure if it is still under way, or takes it on here if it has not
        // started. A folder over the limit is trimmed by Qt, which walks it again.
        const qint64 measured = std::exchange(m_measured, std::nullopt)->result();
        if (measured < maximumCacheSize())
            return measured;
    }
    return QNetworkDiskCache::expire();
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
    return new HttpCache(directory, parent);
}

bool HttpCache::isStorable(const QNetworkCacheMetaData &metaData)
{
    if (!metaData.isValid() || !metaData.saveToDisk())
        return false;
    if (!isFresh(metaData) && !hasValidator(metaData))
        return false;
    const int status =
        metaData.attributes().value(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return false;
    const QNetworkCacheMetaData::RawHeaderList headers = metaData.rawHeaders();
    for (const auto &[name, value] : headers) {
        if (isHeader(name, "Vary") && !variesOnlyWithEncoding(value))
            return false;
        if (isHeader(name, "Cache-Control")) {
            const QList<QByteArray> names = items(value);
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
    if (hasValidator(found))
        return markedForRevalidation(found);
    remove(url);
    return {};
}

QIODevice *HttpCache::prepare(const QNetworkCacheMetaData &metaData)
{
    // A 304 refreshes the entry with what Qt was handed, mark included.
    const QNetworkCacheMetaData stored = withoutMark(metaData);
    if (!isStorable(stored))
        return nullptr;
    return QNetworkDiskCache::prepare(stored);
}

} // namespace tarvo
