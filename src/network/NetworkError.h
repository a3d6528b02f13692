#pragma once

#include "Error.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvo {

// The transport failure of a request, in the terms a caller reasons about; Qt's reply errors
// are mapped onto it so that, for one, a timeout is never mistaken for a cancellation.
class UrlError : public Error
{
public:
    enum class Code {
        badURL,
        timedOut,
        cancelled,
        cannotFindHost,
        cannotConnectToHost,
        networkConnectionLost,
        notConnectedToInternet,
        secureConnectionFailed,
        serverCertificateUntrusted,
        unsupportedURL,
        badServerResponse,
        redirectRefused,
        dataLengthExceedsMaximum,
        unknown,
    };

    explicit UrlError(Code code, QString detail = {});

    Code code() const { return m_code; }
    QString detail() const { return m_detail; }
    QString message() const override;

    // The status of an HTTP answer that had begun when the transfer failed (its body cut off,
    // over its cap or past its time); none when no answer came. A 2xx here means the service
    // acted on the request.
    std::optional<int> answerStatus() const { return m_answerStatus; }
    void setAnswerStatus(std::optional<int> status) { m_answerStatus = status; }

private:
    Code m_code;
    QString m_detail;
    std::optional<int> m_answerStatus;
};

class NetworkError : public Error
{
public:
    enum class Kind {
        urlError,
        serverError,
        decodingError,
        missingRequiredField,
        unknownError,
        invalidResponse,
    };

    static NetworkError fromUrlError(const UrlError &error);
    static NetworkError serverError(int statusCode, QString message);
    static NetworkError decodingError(std::exception_ptr error);
    static NetworkError missingRequiredField(QString field);
    static NetworkError unknownError();
    // An error answer with `statusCode` whose body could not be read as text: still unknown to
    // its callers, but an answer came.
    static NetworkError unknownError(int statusCode);
    static NetworkError invalidResponse();

    Kind kind() const { return m_kind; }
    // The status of a serverError, or of an unknownError whose answer had one; 0 otherwise.
    int statusCode() const { return m_statusCode; }
    // The body text of a serverError, or the field of missingRequiredField.
    QString text() const { return m_text; }
    std::exception_ptr cause() const { return m_cause; }
    std::optional<UrlError> urlError() const { return m_urlError; }

    QString message() const override;

private:
    explicit NetworkError(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind;
    int m_statusCode = 0;
    QString m_text;
    std::exception_ptr m_cause;
    std::optional<UrlError> m_urlError;
};

// A request the kit refuses to send, such as one whose header value would split the header.
class RequestError : public Error
{
public:
    explicit RequestError(QString reason)
        : m_reason(std::move(reason))
    {
    }
    QString message() const override { return m_reason; }

private:
    QString m_reason;
};

// The declared shape of the service's error body. The kit reports error answers by their raw
// text; this record is kept for callers that want to read one.
struct APIError
{
    QString name;
    std::optional<QString> stack;
    QString message;
    std::optional<QList<APIError>> errors;
    std::optional<QString> traceId;
    QString userMessage;
};

// Whether `error` is an error answer of the service with `status`.
bool isErrorStatus(const std::exception_ptr &error, int status);

// What a log line may say about any thrown failure: its kind, and a server error's status;
// never its text, which may quote the answer's body.
QString failureKind(const std::exception_ptr &error);

} // namespace tarvo
