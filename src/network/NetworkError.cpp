/*
 * Builds the kit's network failures and turns them into text for two uses. Factories fill a
 * NetworkError with just the fields its kind needs, and `message()` composes a readable
 * description from them. `failureKind` instead rethrows a stored exception to recover its type and
 * gives a short label without any text the failure carries. `isErrorStatus` uses the same rethrow
 * to test for one particular status.
 */
#include "NetworkError.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

QString codeText(UrlError::Code code)
{
    switch (code) {
    case UrlError::Code::badURL:
        return QStringLiteral("bad URL");
    case UrlError::Code::timedOut:
        return QStringLiteral("the request timed out");
    case UrlError::Code::cancelled:
        return QStringLiteral("the request was cancelled");
    case UrlError::Code::cannotFindHost:
        return QStringLiteral("the host could not be found");
    case UrlError::Code::cannotConnectToHost:
        return QStringLiteral("could not connect to the host");
    case UrlError::Code::networkConnectionLost:
        return QStringLiteral("the network connection was lost");
    case UrlError::Code::notConnectedToInternet:
        return QStringLiteral("not connected to the internet");
    case UrlError::Code::secureConnectionFailed:
        return QStringLiteral("a secure connection could not be made");
    case UrlError::Code::serverCertificateUntrusted:
        return QStringLiteral("the server's certificate is not trusted");
    case UrlError::Code::unsupportedURL:
        return QStringLiteral("unsupported URL");
    case UrlError::Code::badServerResponse:
        return QStringLiteral("bad server response");
    case UrlError::Code::redirectRefused:
        return QStringLiteral("the server redirected to another origin, which is not followed");
    case UrlError::Code::dataLengthExceedsMaximum:
        return QStringLiteral("the answer is larger than the kit accepts");
    case UrlError::Code::unknown:
        return QStringLiteral("unknown transport error");
    }
    // Reached only by a value outside the enumerators. Without a `default` label, a compiler can
    // warn when a new code lacks its text here.
    return {};
}

} // namespace

UrlError::UrlError(Code code, QString detail)
    : m_code(code)
    , m_detail(std::move(detail))
{
}

QString UrlError::message() const
{
    const QString text = u"URL error: "_s + codeText(m_code);
    // With the detail "proxy", a timeout reads "URL error: the request timed out (proxy)"; an
    // empty detail drops the parentheses.
    return m_detail.isEmpty() ? text : text + u" ("_s + m_detail + u')';
}

NetworkError NetworkError::fromUrlError(const UrlError &error)
{
    NetworkError e(Kind::urlError);
    // The copy carries the answer status along, but inside the UrlError: this error's own
    // `statusCode()` stays 0.
    e.m_urlError = error;
    return e;
}

NetworkError NetworkError::serverError(int statusCode, QString message)
{
    NetworkError e(Kind::serverError);
    e.m_statusCode = statusCode;
    e.m_text = std::move(message);
    return e;
}

NetworkError NetworkError::decodingError(std::exception_ptr error)
{
    NetworkError e(Kind::decodingError);
    e.m_cause = std::move(error);
    return e;
}

NetworkError NetworkError::missingRequiredField(QString field)
{
    NetworkError e(Kind::missingRequiredField);
    e.m_text = std::move(field);
    return e;
}

NetworkError NetworkError::unknownError()
{
    return NetworkError(Kind::unknownError);
}

// The status is reachable only through `statusCode()`: the message stays "unknown error", and
// `isErrorStatus` does not match this kind.
NetworkError NetworkError::unknownError(int statusCode)
{
    NetworkError error(Kind::unknownError);
    error.m_statusCode = statusCode;
    return error;
}

NetworkError NetworkError::invalidResponse()
{
    return NetworkError(Kind::invalidResponse);
}

QString NetworkError::message() const
{
    switch (m_kind) {
    case Kind::urlError:
        return m_urlError ? m_urlError->message() : QStringLiteral("URL error");
    case Kind::serverError:
        // The body text is left out here; callers that want it read `text()`.
        return u"server error %1"_s.arg(m_statusCode);
    case Kind::decodingError:
        return u"decoding error: "_s + describe(m_cause);
    case Kind::missingRequiredField:
        return u"missing required field "_s + m_text;
    case Kind::unknownError:
        return QStringLiteral("unknown error");
    case Kind::invalidResponse:
        return QStringLiteral("invalid response");
    }
    return {};
}

namespace {

QString networkErrorKind(const NetworkError &error)
{
    switch (error.kind()) {
    case NetworkError::Kind::urlError:
        // Codes are logged by their position in the enum, so a timeout gives "urlError 1" and
        // inserting an enumerator shifts those after it. No code is negative, which leaves -1 free
        // to mean that no UrlError is held.
        return u"urlError %1"_s.arg(error.urlError() ? int(error.urlError()->code()) : -1);
    case NetworkError::Kind::serverError:
        return u"serverError, status %1"_s.arg(error.statusCode());
    case NetworkError::Kind::decodingError:
        return u"decodingError"_s;
    case NetworkError::Kind::missingRequiredField:
        return u"missingRequiredField"_s;
    case NetworkError::Kind::unknownError:
        return u"unknownError"_s;
    case NetworkError::Kind::invalidResponse:
        return u"invalidResponse"_s;
    }
    return u"networkError"_s;
}

} // namespace

// `error` must hold an exception, since rethrowing a null pointer is undefined; `failureKind`
// checks for that itself. An unknownError with status 404 gives false for 404, because the kind
// must match too.
bool isErrorStatus(const std::exception_ptr &error, int status)
{
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError &e) {
        return e.kind() == NetworkError::Kind::serverError && e.statusCode() == status;
    } catch (...) {
        return false;
    }
}

QString failureKind(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError &e) {
        // The first matching handler wins, so both derived types must be caught before `Error`, or
        // they would be logged as "kit error".
        return networkErrorKind(e);
    } catch (const UrlError &e) {
        // A UrlError thrown bare gets the same label as one wrapped in a NetworkError.
        return u"urlError %1"_s.arg(int(e.code()));
    } catch (const Error &) {
        return u"kit error"_s;
    } catch (const std::exception &) {
        return u"standard exception"_s;
    } catch (...) {
        return u"unknown exception"_s;
    }
}

} // namespace tarvo
