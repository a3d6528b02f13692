#pragma once

#include "Json.h"
#include "NetworkError.h"
#include "Transfer.h"

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace tarvo {

using Headers = QMap<QString, QString>;

// Turns an endpoint text into a URL; throws UrlError(badURL) when it is none.
QUrl endpointUrl(const QString &text);

// The kit's one HTTP client. It keeps no state between requests.
class NetworkManager
{
public:
    static NetworkManager &shared();

    // Sends one request and returns the body of a 2xx answer. Throws NetworkError for a status
    // outside 200..299 (serverError with the beginning of the body text, unknownError when that
    // text is not UTF-8 or no HTTP answer came), UrlError for transport failures, a refused
    // redirect, an answer over its cap or past its time (see transfer()), and RequestError for
    // headers that cannot be sent.
    QCoro::Task<QByteArray> sendJSONRequest(QUrl url, QByteArray method, Headers headers,
                                            CacheUse cacheUse = CacheUse::asAllowed);

    // As above with a JSON body: "Content-Type: application/json" replaces any the caller set.
    // A body that cannot be encoded throws NetworkError::decodingError and sends nothing. A
    // request that changes something on the service passes Resend::refused (see Transfer.h).
    template<typename Body>
    QCoro::Task<QByteArray> sendJSONRequest(QUrl url, QByteArray method, Headers headers,
                                            const Body &body, Resend resend = Resend::allowed)
    {
        QByteArray bytes;
        try {
            bytes = json::toBytes(body.toJson());
        } catch (...) {
            throw NetworkError::decodingError(std::current_exception());
        }
        return send(std::move(url), std::move(method), std::move(headers), std::move(bytes),
                    resend);
    }

    // The access manager of the kit's requests and documents: the host's (see
    // TarvoKit::setNetworkAccessManager), else one of the kit's own, which keeps an HttpCache.
    // The kit does not own the host's.
    void setAccessManager(QNetworkAccessManager *manager);
    QNetworkAccessManager *accessManager();

    // A JSON answer of 10,000 offers is about 26 MB; the cap leaves it more than twice that.
    // The deadline lets such an answer through a slow mobile link (about 2 Mbit/s).
    static constexpr TransferLimits defaultLimits{std::chrono::seconds(60), std::chrono::minutes(3),
                                                  64 << 20, 16 << 10};
    // Characters of an error body kept in a serverError's text.
    static constexpr qsizetype maxErrorText = 4096;

    // For the kit's own tests: shorter timeouts or smaller caps than in production.
    void setLimits(TransferLimits limits);
    TransferLimits limits() const { return m_limits; }

private:
    NetworkManager() = default;

    QCoro::Task<QByteArray> send(QUrl url, QByteArray method, Headers headers,
                                 std::optional<QByteArray> body, Resend resend = Resend::allowed,
                                 CacheUse cacheUse = CacheUse::asAllowed);

    QPointer<QNetworkAccessManager> m_manager;
    QPointer<QNetworkAccessManager> m_ownManager;
    TransferLimits m_limits = defaultLimits;
};

} // namespace tarvo
