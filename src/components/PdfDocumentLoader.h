#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include "network/Transfer.h"

#include <memory>

class QBuffer;
class QPdfDocument;

namespace tarvo {

// Fetches a PDF through the kit's network access manager and parses it off the GUI thread.
// A document that cannot be loaded prints "Error loading PDF from URL: <address>", leaves the
// document shown before (none at first) and raises `failed` until the next load starts. Every
// change of the address starts a fresh load.
class PdfDocumentLoader : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QObject *document READ documentObject NOTIFY documentChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY documentChanged)
    // The load started last ended without a document, or the address cannot be loaded at all.
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    explicit PdfDocumentLoader(QObject *parent = nullptr);
    ~PdfDocumentLoader() override;

    static constexpr auto failurePrefix = "Error loading PDF from URL: ";
    // Terms documents run to a few megabytes; the deadline allows for a slow link.
    static constexpr TransferLimits downloadLimits{std::chrono::seconds(60),
                                                   std::chrono::minutes(5), 32 << 20, 0};

    QString url() const { return m_url; }
    void setUrl(const QString &url);

    QPdfDocument *document() const;
    QObject *documentObject() const;
    int pageCount() const;
    bool failed() const { return m_failed; }

    // Starts loading the current address again.
    Q_INVOKABLE void reload();

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

Q_SIGNALS:
    void urlChanged();
    void documentChanged();
    void failedChanged();
    // A load ended, with or without a document; for tests and for callers that wait.
    void loadFinished(bool succeeded);

public:
    // A parsed document with the bytes it reads from and the size of each page in points, read
    // while parsing so that laying the pages out never waits for the PDF engine, which serves
    // one caller at a time. Shared with the renders of its pages, which may end after the
    // loader has let go of it.
    struct Loaded
    {
        std::unique_ptr<QBuffer> buffer;
        std::unique_ptr<QPdfDocument> document;
        QList<QSizeF> pageSizes;
    };

    // The document shown, or none.
    std::shared_ptr<const Loaded> loaded() const { return m_loaded; }

private:
    QCoro::Task<> load(QString text);
    void setFailed(bool failed);

    QString m_url;
    // Counts the loads, so that only the failure of the one started last is shown.
    quint64 m_loads = 0;
    bool m_failed = false;
    bool m_complete = true;
    std::shared_ptr<const Loaded> m_loaded;
};

} // namespace tarvo
