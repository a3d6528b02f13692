/*
 * Runs the two search calls and turns their answers into model objects. Each call builds its
 * address before its try block, sends the request with the session headers, and has the received
 * bytes decoded in the background. Request and decoding failures end in the same catch, where a
 * mapping specific to the call decides which error the caller sees.
 */
#include "SearchServices.h"

#include "network/ApiEnvironment.h"
#include "network/BackgroundDecode.h"
#include "network/NetworkManager.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// Kinds that are kept are rebuilt from their status code and text, while a decodingError carries
// the whole incoming error inside a new one. The rest leave the switch and share the last return,
// so an invalidResponse comes out as unknownError.
NetworkError narrowAvailError(const NetworkError &error)
{
    switch (error.kind()) {
    case NetworkError::Kind::serverError:
        return NetworkError::serverError(error.statusCode(), error.text());
    case NetworkError::Kind::missingRequiredField:
        return NetworkError::missingRequiredField(error.text());
    case NetworkError::Kind::decodingError:
        return NetworkError::decodingError(std::make_exception_ptr(error));
    case NetworkError::Kind::urlError:
    case NetworkError::Kind::unknownError:
    case NetworkError::Kind::invalidResponse:
        break;
    }
    return NetworkError::unknownError();
}

// The value is encoded as UTF-8, so "a+b&c" becomes "a%2Bb%26c". The name is written as it is and
// must need no escaping.
QByteArray queryItem(QByteArrayView name, const QString &value)
{
    // Everything but the unreserved characters is escaped: QUrlQuery would leave "+" alone,
    // which servers read as a space.
    return name.toByteArray() + '=' + QUrl::toPercentEncoding(value);
}

} // namespace

// Rethrowing is the way to learn the type behind an exception_ptr. The pointer must not be null,
// since rethrowing a null one is undefined.
std::exception_ptr SearchServices::availFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError &networkError) {
        return std::make_exception_ptr(narrowAvailError(networkError));
    } catch (...) {
        return error;
    }
}

std::exception_ptr SearchServices::locationsFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError &networkError) {
        if (networkError.kind() == NetworkError::Kind::missingRequiredField)
            return std::make_exception_ptr(NetworkError::invalidResponse());
        // Returns the original pointer, so the caller gets the same exception with its details.
        return error;
    } catch (...) {
        return error;
    }
}

SearchServices &SearchServices::shared()
{
    static SearchServices instance;
    return instance;
}

QUrl SearchServices::locationsUrl(const QString &searchString,
                                  const std::optional<QString> &searchCode,
                                  const std::optional<QString> &locationTypeFilter)
{
    QUrl url = endpointUrl(locationsURL());
    QByteArrayList items{queryItem("searchString", searchString)};
    if (searchCode && !searchCode->isEmpty())
        items.append(queryItem("searchCode", *searchCode));
    if (locationTypeFilter)
        items.append(queryItem("locationTypeFilter", *locationTypeFilter));
    // The items are already percent-encoded ASCII, so Latin-1 conversion loses nothing. Strict
    // mode does not repair a malformed query but makes the URL invalid, which the next check turns
    // into an error.
    url.setQuery(QString::fromLatin1(items.join('&')), QUrl::StrictMode);
    if (!url.isValid())
        throw UrlError(UrlError::Code::badURL);
    return url;
}

// The parameters are taken by value because the coroutine can suspend: references to a caller's
// temporaries could dangle by the time it resumes.
QCoro::Task<AvailResponse> SearchServices::searchAvail(AvailParamsRequest params, QString sessionId,
                                                       QString ptid)
{
    // A malformed address fails before anything is sent, and is not narrowed.
    QUrl url = endpointUrl(availURL());
    Headers headers;
    headers.insert(u"ptid"_s, ptid);
    headers.insert(u"tarvoSessionId"_s, sessionId);
    QByteArray method("POST");
    const AvailRequestBody body{std::move(params)};
    try {
        QByteArray bytes = co_await NetworkManager::shared().sendJSONRequest(std::move(url), method,
                                                                             headers, body);
        auto decode = [](QByteArrayView data) { return json::decode<AvailResponse>(data); };
        // Awaited inside the try, so that a decoding failure passes through availFailure too.
        co_return co_await decodeInBackground(std::move(bytes), decode);
    } catch (...) {
        std::rethrow_exception(availFailure(std::current_exception()));
    }
}

QCoro::Task<QList<Location>>
SearchServices::searchLocations(QString searchString, QString sessionId, QString ptid,
                                std::optional<QString> searchCode,
                                std::optional<QString> locationTypeFilter)
{
    QUrl url = locationsUrl(searchString, searchCode, locationTypeFilter);
    Headers headers;
    headers.insert(u"tarvoSessionId"_s, sessionId);
    headers.insert(u"ptid"_s, ptid);
    QByteArray method("GET");
    try {
        QByteArray bytes =
            co_await NetworkManager::shared().sendJSONRequest(std::move(url), method, headers);
        // Takes the list out of its wrapper within the background step, so only the places are
        // handed back.
        auto decode = [](QByteArrayView data) {
            return json::decode<LocationResponse>(data).locations;
        };
        co_return co_await decodeInBackground(std::move(bytes), decode);
    } catch (...) {
        std::rethrow_exception(locationsFailure(std::current_exception()));
    }
}

} // namespace tarvo
