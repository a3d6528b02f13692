#include "WebDocumentRequest.h"

#include "DocumentAddress.h"
#include "network/Logging.h"
#include "network/NetworkError.h"
#include "network/NetworkManager.h"

#include <QNetworkRequest>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

} // namespace

void WebDocumentRequest::setAddress(const QString &address)
{
    if (address == m_address)
        return;
    m_address = address;
    ++m_checks;
    Q_EMIT addressChanged();

    const auto resolved = DocumentAddress::forWebDocument(address);
    // No navigation starts, so none fails: the refusal is no failure line.
    if (resolved.verdict == DocumentAddress::Verdict::Refused)
        qCDebug(lcUi) << "refused a web address that is not https";
    setUrl({});
    const bool accepted = resolved.verdict == DocumentAddress::Verdict::Accepted;
    setFailed(!accepted);
    setChecking(accepted);
    if (accepted)
        check(resolved.url);
}

QCoro::Task<> WebDocumentRequest::check(QUrl url)
{
    QPointer<WebDocumentRequest> self(this);
    const quint64 asked = m_checks;
    QNetworkRequest request(url);
    QByteArray method("GET");
    std::optional<QByteArray> noBody;
    std::optional<int> status;
    bool page = false;
    try {
        const std::optional<HttpAnswer> answer =
            co_await transfer(NetworkManager::shared().accessManager(), std::move(request), method,
                              noBody, checkLimits);
        if (answer)
            status = answer->status;
    } catch (const UrlError &error) {
        // A page's body ends the transfer as over its cap; the status had come by then. A body
        // cut off or late is the web view's to tell, once its page has begun to show.
        status = error.answerStatus();
        // The web view follows a redirect to another origin, which the kit does not: what is
        // there is for the web view to find out, as before the kit asked.
        page = error.code() == UrlError::Code::redirectRefused;
        if (!status && !page)
            qCDebug(lcUi) << "web document could not be asked for:" << error.message();
    }
    page = page || (status && isSuccess(*status));
    if (!self || asked != self->m_checks)
        co_return;
    if (!page && status)
        qCDebug(lcUi) << "web document answered with status" << *status;
    setChecking(false);
    setFailed(!page);
    if (page)
        setUrl(url);
}

void WebDocumentRequest::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

void WebDocumentRequest::setChecking(bool checking)
{
    if (checking == m_checking)
        return;
    m_checking = checking;
    Q_EMIT checkingChanged();
}

void WebDocumentRequest::setFailed(bool failed)
{
    if (failed == m_failed)
        return;
    m_failed = failed;
    Q_EMIT failedChanged();
}

void WebDocumentRequest::reportFailure(const QString &description, const QString &detail)
{
    // The console line puts a blank between its two items, after the blank the prefix ends in.
    DocumentAddress::printLine(QString::fromLatin1(failurePrefix) + u' ' + description);
    qCCritical(lcUi).noquote() << QString::fromLatin1(failurePrefix)
                                      + (detail.isEmpty() ? description
                                                          : description + u" ("_s + detail + u')');
}

} // namespace tarvo
