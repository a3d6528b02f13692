#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace tarvo {

// What one transfer may take. The idle timeout restarts with every byte; the deadline does not,
// so a peer that drips bytes still ends in time.
struct TransferLimits
{
    std::chrono::milliseconds idle;
    std::chrono::milliseconds deadline;
    qint64 maxBody;      // of a 2xx answer; more is an error
    qint64 maxErrorBody; // of any other answer; more is dropped unread
};

// Whether Qt may send a request again by itself. When a connection closes after the request
// went out but before any byte of the answer, Qt sends the request again on a new one, up to
// three times more depending on which of its error paths sees the close first, whatever its
// method. A request that changes something on the service must arrive once: with
// `refused` its body can be read only once, so Qt fails it (as a lost connection) instead.
// It holds for requests with a body.
enum class Resend { allowed, refused };

// Where the answer to a GET may come from: the HTTP cache of the access manager (the host's or
// the kit's), as the answers allow, or only the service, for a request that must learn what
// the service holds now. The answer is stored in the cache either way, as it allows.
enum class CacheUse { asAllowed, networkOnly };

struct HttpAnswer
{
    int status = 0;
    QByteArray body;
    bool bodyCut = false; // an error body longer than maxErrorBody: `body` is its beginning
};

// Whether the kit follows a redirect from `from` to `to` for `method`: only a GET, and only
// within one origin (scheme, host and port), so that no header or body reaches another host
// and no POST is repeated or turned into a GET.
bool isFollowableRedirect(const QUrl &from, const QUrl &to, const QByteArray &method);

// Sends `request` through `manager` and collects the answer as it arrives. Throws UrlError for
// transport failures, a refused redirect (redirectRefused), an answer over its cap
// (dataLengthExceedsMaximum), the idle timeout or deadline (timedOut) and an access manager
// destroyed midway (cancelled); a request that Qt wanted to send again against `resend`, as
// networkConnectionLost. Gives no value when the reply ended without an HTTP answer and without
// an error. The reply is aborted when the awaiting coroutine is destroyed. However the transfer
// ends, its request gives back its connection, so that the next request to the host can go out.
QCoro::Task<std::optional<HttpAnswer>>
transfer(QNetworkAccessManager *manager, QNetworkRequest request, QByteArray method,
         std::optional<QByteArray> body, TransferLimits limits, Resend resend = Resend::allowed);

} // namespace tarvo
