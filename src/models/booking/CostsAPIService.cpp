#include "CostsAPIService.h"

#include "network/ApiEnvironment.h"
#include "network/BackgroundDecode.h"
#include "network/NetworkError.h"
#include "network/NetworkManager.h"

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// The request body is only written.
constexpr auto kCostsRequestFields =
    json::fields(json::required("referenceAvail", &CostsRequest::referenceAvail),
                 json::required("reference", &CostsRequest::reference));

} // namespace

QJsonObject CostsRequest::toJson() const
{
    return json::writeFields(*this, kCostsRequestFields);
}

namespace {

// What the booking service said with a refusal, kept to one line of bounded length: the
// body is the peer's, and a console line must stay one line whatever it sends.
QString serverText(const QString &body)
{
    constexpr qsizetype limit = 500;
    QString text = body.left(limit);
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = u' ';
    if (body.size() > limit)
        text += u'\u2026';
    return text;
}

// A refusal is described with the status and what the service said with it; any other failure
// as the error describes itself.
QString consoleDescription(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError &e) {
        if (e.kind() == NetworkError::Kind::serverError && !e.text().isEmpty())
            return e.message() + u": "_s + serverText(e.text());
    } catch (...) {
    }
    return describe(error);
}

// The console line the costs road promises on failure; written and flushed at once.
void printErrorLine(const std::exception_ptr &error)
{
    const QByteArray line = (u"ERROR: "_s + consoleDescription(error)).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace

QCoro::Task<CostsResponse> CostsAPIService::requestCosts(QString referenceAvail, QString reference,
                                                         QString sessionId, QString ptid)
{
    // Locals rather than temporaries in the awaited calls: GCC 12 miscompiles literals there.
    QUrl url = endpointUrl(costsURL());
    Headers headers;
    headers.insert(u"ptid"_s, ptid);
    headers.insert(u"tarvoSessionId"_s, sessionId);
    const CostsRequest body{std::move(referenceAvail), std::move(reference)};
    QByteArray method("POST");

    std::exception_ptr failure;
    try {
        QByteArray bytes = co_await NetworkManager::shared().sendJSONRequest(std::move(url), method,
                                                                             headers, body);
        auto decode = [](QByteArrayView data) { return json::decode<CostsResponse>(data); };
        co_return co_await decodeInBackground(std::move(bytes), decode);
    } catch (...) {
        failure = std::current_exception();
    }
    printErrorLine(failure);
    std::rethrow_exception(failure);
}

} // namespace tarvo
