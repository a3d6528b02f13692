#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include "network/Transfer.h"

#include <memory>

class QBuffer;
class QPdfDocument;

namespace tarvo {

// Fetches a PDF through the kit's network access manager and parses it off the GUI thread.
// A document that cannot be loaded prints "Error loading PDF from URL: <address>" and leaves the
// document shown before (none at first). Every change of the address starts a fresh load.
class PdfDocumentLoader : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QObject *document READ documentObject NOTIFY documentChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY documentChanged)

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

    // Starts loading the current address again.
    Q_INVOKABLE void reload();

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

Q_SIGNALS:
    void urlChanged();
    void documentChanged();
    // A load ended, with or without a document; for tests and for callers that wait.
    void loadFinished(bool succeeded);

public:
    struct Loaded;

private:
    QCoro::Task<> load(QString text);

    QString m_url;
    bool m_complete = true;
    std::unique_ptr<Loaded> m_loaded;
};

} // namespace tarvo
