#pragma once

#include "network/Transfer.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace tarvo {

// The web viewer's side of a load: turns the caller's address into the URL to load, refuses
// what it must not load, learns whether the address answers with a page before the web view is
// given it, and reports a load that failed after its page began to show on standard output and
// under tarvo.ui.
// The web view shows an error page of the server's (a 404's JSON, a proxy's 502 page, the blank
// of a 400 without a body) as a page that loaded. So the address is first asked for through the
// kit's network access manager, with its certificate checks: only an answer with a 2xx status
// is handed on, and of it only the head is read.
class WebDocumentRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    // The URL for the web view: empty until the address answered with a page, and when it
    // cannot be had.
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
    // The address is being asked whether it has a page.
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    // The address cannot be loaded at all, or answered with something other than a page.
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(int timeoutMs READ timeoutMs CONSTANT)

public:
    using QObject::QObject;

    static constexpr int timeout = 60'000;
    static constexpr auto failurePrefix = "WebView failed with error: ";
    // Only the answer's status is wanted: a body of any length is over the cap, which ends the
    // transfer once its head has come.
    static constexpr TransferLimits checkLimits{std::chrono::milliseconds(timeout),
                                                std::chrono::milliseconds(timeout), 0, 0};

    QString address() const { return m_address; }
    void setAddress(const QString &address);
    QUrl url() const { return m_url; }
    bool checking() const { return m_checking; }
    bool failed() const { return m_failed; }
    int timeoutMs() const { return timeout; }

    // One line on standard output with the error's description, and one critical entry under
    // tarvo.ui with the full detail.
    Q_INVOKABLE void reportFailure(const QString &description, const QString &detail = {});

Q_SIGNALS:
    void addressChanged();
    void urlChanged();
    void checkingChanged();
    void failedChanged();

private:
    QCoro::Task<> check(QUrl url);
    void setUrl(const QUrl &url);
    void setChecking(bool checking);
    void setFailed(bool failed);

    QString m_address;
    QUrl m_url;
    bool m_checking = false;
    bool m_failed = false;
    // Counts the addresses asked for, so that only the answer for the last one is taken.
    quint64 m_checks = 0;
};

} // namespace tarvo
