#pragma once

#include "Json.h"
#include "NetworkError.h"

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
    // outside 200..299 (serverError with the body text, unknownError when that text is not
    // UTF-8 or no HTTP answer came), UrlError for transport failures and RequestError for
    // headers that cannot be sent.
    QCoro::Task<QByteArray> sendJSONRequest(QUrl url, QByteArray method, Headers headers);

    // As above with a JSON body: "Content-Type: application/json" replaces any the caller set.
    // A body that cannot be encoded throws NetworkError::decodingError and sends nothing.
    template<typename Body>
    QCoro::Task<QByteArray> sendJSONRequest(QUrl url, QByteArray method, Headers headers,
                                            const Body &body)
    {
        QByteArray bytes;
        try {
            bytes = json::toBytes(body.toJson());
        } catch (...) {
            throw NetworkError::decodingError(std::current_exception());
        }
        return send(std::move(url), std::move(method), std::move(headers), std::move(bytes));
    }

    // Internal seams for the kit's own tests and demo: another access manager (for instance
    // one that routes to a local stand-in) and another idle timeout. Not part of the public API.
    void setAccessManager(QNetworkAccessManager *manager);
    QNetworkAccessManager *accessManager();
    void setTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds timeout() const { return m_timeout; }

    static constexpr std::chrono::milliseconds defaultTimeout{60'000};

private:
    NetworkManager() = default;

    QCoro::Task<QByteArray> send(QUrl url, QByteArray method, Headers headers,
                                 std::optional<QByteArray> body);

    QPointer<QNetworkAccessManager> m_manager;
    std::chrono::milliseconds m_timeout = defaultTimeout;
};

} // namespace tarvo
