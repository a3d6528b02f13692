#pragma once

#include <QJSValue>
#include <QObject>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>

namespace tarvo::test {

// What a web view reports about one load.
class FakeLoadRequest : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl url MEMBER url CONSTANT)
    Q_PROPERTY(int status MEMBER status CONSTANT)
    Q_PROPERTY(QString errorString MEMBER errorString CONSTANT)

public:
    QUrl url;
    int status = 0;
    QString errorString;
};

// Stands in for the platform web view with the same members the kit uses; the test says how
// far the page has come. Registered as QtWebView's WebView, found before the real module
// through the import path in fakewebview/.
class FakeWebView : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    enum LoadStatus { LoadStartedStatus, LoadStoppedStatus, LoadSucceededStatus, LoadFailedStatus };
    Q_ENUM(LoadStatus)

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url)
    {
        m_url = url;
        m_pageArrived = false;
        Q_EMIT urlChanged();
        report(LoadStartedStatus);
    }
    bool isLoading() const { return m_loading; }

    Q_INVOKABLE void stop()
    {
        ++stops;
        report(LoadStoppedStatus);
    }

    // Scripts that want an answer are asked whether the page asked for has arrived.
    Q_INVOKABLE void runJavaScript(const QString &script, const QJSValue &callback = QJSValue())
    {
        Q_UNUSED(script);
        if (!callback.isCallable())
            return;
        QTimer::singleShot(0, this, [this, callback] {
            QJSValue(callback).call({QJSValue(m_pageArrived)});
            ++answers;
        });
    }

    // The page asked for has committed and shows, whatever is still on its way.
    void arrive() { m_pageArrived = true; }
    void finish(LoadStatus status) { report(status); }

    int stops = 0;
    int answers = 0;

Q_SIGNALS:
    void urlChanged();
    void loadingChanged(tarvo::test::FakeLoadRequest *loadRequest);

private:
    void report(LoadStatus status)
    {
        m_loading = status == LoadStartedStatus;
        FakeLoadRequest request;
        request.url = m_url;
        request.status = status;
        if (status == LoadFailedStatus)
            request.errorString = QStringLiteral("The host was not found.");
        Q_EMIT loadingChanged(&request);
    }

    QUrl m_url;
    bool m_loading = false;
    bool m_pageArrived = false;
};

} // namespace tarvo::test
