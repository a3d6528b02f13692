#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The web viewer's side of a load: turns the caller's address into the URL to load, refuses
// what it must not load, and reports a load that failed after its page began to show on
// standard output and under tarvo.ui.
class WebDocumentRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
    Q_PROPERTY(int timeoutMs READ timeoutMs CONSTANT)

public:
    using QObject::QObject;

    static constexpr int timeout = 60'000;
    static constexpr auto failurePrefix = "WebView failed with error: ";

    QString address() const { return m_address; }
    void setAddress(const QString &address);
    QUrl url() const { return m_url; }
    int timeoutMs() const { return timeout; }

    // One line on standard output with the error's description, and one critical entry under
    // tarvo.ui with the full detail.
    Q_INVOKABLE void reportFailure(const QString &description, const QString &detail = {});

Q_SIGNALS:
    void addressChanged();
    void urlChanged();

private:
    QString m_address;
    QUrl m_url;
};

} // namespace tarvo
