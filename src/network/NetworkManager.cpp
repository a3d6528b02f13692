/*
 * Builds, sends and judges the kit's HTTP requests. Both public forms of sendJSONRequest() end in
 * send(), which checks the headers, fills in the request and awaits transfer() on the manager that
 * accessManager() picks at that moment. A 2xx answer gives its body; another status is thrown with
 * a text from errorText(), while what transfer() throws passes through unchanged. The manager and
 * limits are read once per request, so setting new ones leaves a request under way as it was.
 */
#include "NetworkManager.h"

#include "HttpCache.h"
#include "Logging.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// A header that would split or end the header block is never sent.
void validate(const Headers &headers)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        const QString &name = it.key();
        const bool badName =
            name.isEmpty() || std::any_of(name.begin(), name.end(), [](QChar c) {
                // Names go out as Latin-1 and end at the colon, so just printable ASCII without
                // colon or space passes; "é" (0xe9) is refused.
                return json::isControlCharacter(c) || c == u':' || c == u' ' || c.unicode() > 0x7e;
            });
        if (badName)
            throw RequestError(u"The header name \"%1\" cannot be sent."_s.arg(name.simplified()));
        if (json::holdsControlCharacter(it.value()))
            throw RequestError(
                u"The value of header \"%1\" holds a control character."_s.arg(name));
    }
}

// An error text is for logs and status lines; a longer body says nothing more.
QString errorText(int status, const QByteArray &bytes, bool cut)
{
    // A body the transfer shortened may end inside a sequence; one that came whole may not.
    QStringDecoder decoder(QStringDecoder::Utf8, cut ? QStringConverter::Flag::Default
                                                     : QStringConverter::Flag::Stateless);
    // Converting to QString is what runs the decoder, so hasError() has an answer only after this
    // line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw NetworkError::unknownError(status);
    if (text.size() > NetworkManager::maxErrorText) {
        // Counted in UTF-16 units: with a high surrogate at index 4095 the text ends at 4095
        // units, not on half a character.
        qsizetype cut = NetworkManager::maxErrorText;
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
    }
    return text;
}

} // namespace

QUrl endpointUrl(const QString &text)
{
    // A relative text such as "offers/1" parses as valid, hence the separate checks for scheme and
    // host.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw UrlError(UrlError::Code::badURL);
    return url;
}

NetworkManager &NetworkManager::shared()
{
    static NetworkManager instance;
    return instance;
}

void NetworkManager::setAccessManager(QNetworkAccessManager *manager)
{
    // Null, or a host's manager deleted later, makes accessManager() fall back to the kit's own.
    m_manager = manager;
}

QNetworkAccessManager *NetworkManager::accessManager()
{
    if (!m_manager) {
        if (!m_ownManager) {
            // The application owns it, so the first call belongs on the application's thread: a
            // QObject cannot have a parent on another one.
            m_ownManager = new QNetworkAccessManager(QCoreApplication::instance());
            // HTTP's own caching, as the answers allow it. A host's manager keeps whatever
            // cache the host gave it.
            if (HttpCache *cache = HttpCache::create(HttpCache::defaultDirectory()))
                m_ownManager->setCache(cache);
        }
        return m_ownManager;
    }
    return m_manager;
}

void NetworkManager::setLimits(TransferLimits limits)
{
    m_limits = limits;
}

QCoro::Task<QByteArray> NetworkManager::sendJSONRequest(QUrl url, QByteArray method,
                                                        Headers headers, CacheUse cacheUse)
{
    return send(std::move(url), std::move(method), std::move(headers), std::nullopt,
                Resend::allowed, cacheUse);
}

QCoro::Task<QByteArray> NetworkManager::send(QUrl url, QByteArray method, Headers headers,
                                             std::optional<QByteArray> body, Resend resend,
                                             CacheUse cacheUse)
{
    validate(headers);
    if (body) {
        // The map tells "content-type" from "Content-Type"; without this both would stay and
        // compete.
        headers.removeIf([](const auto &header) {
            return header.key().compare(u"Content-Type"_s, Qt::CaseInsensitive) == 0;
        });
        headers.insert(u"Content-Type"_s, u"application/json"_s);
    }

    QNetworkRequest request(url);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        // Qt takes a null value as "remove this header": an empty one is sent empty.
        QByteArray value = it.value().toUtf8();
        if (value.isNull())
            value = QByteArray("");
        request.setRawHeader(it.key().toLatin1(), value);
    }
    if (cacheUse == CacheUse::networkOnly)
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);

    qCDebug(lcNetwork) << method << url.path();

    QNetworkAccessManager *manager = accessManager();
    std::optional<HttpAnswer> answer =
        co_await transfer(manager, std::move(request), method, std::move(body), m_limits, resend);
    if (!answer)
        throw NetworkError::unknownError();
    if (answer->status >= 200 && answer->status <= 299)
        co_return std::move(answer->body);

    qCDebug(lcNetwork) << "status" << answer->status << url.path();
    // A body that is not UTF-8 makes errorText() throw unknownError with the status instead.
    throw NetworkError::serverError(answer->status,
                                    errorText(answer->status, answer->body, answer->bodyCut));
}

} // namespace tarvo
