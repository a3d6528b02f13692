#include "WebDocumentRequest.h"

#include "DocumentAddress.h"
#include "network/Logging.h"

using namespace Qt::StringLiterals;

namespace tarvo {

void WebDocumentRequest::setAddress(const QString &address)
{
    if (address == m_address)
        return;
    m_address = address;
    Q_EMIT addressChanged();

    const auto resolved = DocumentAddress::forWebDocument(address);
    // No navigation starts, so none fails: the refusal is no failure line.
    if (resolved.verdict == DocumentAddress::Verdict::Refused)
        qCDebug(lcUi) << "refused a web address that is not https";
    if (resolved.url != m_url) {
        m_url = resolved.url;
        Q_EMIT urlChanged();
    }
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
