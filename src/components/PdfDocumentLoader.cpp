#include "PdfDocumentLoader.h"

#include "DocumentAddress.h"
#include "network/Logging.h"
#include "network/NetworkManager.h"
#include "network/Transfer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPdfDocument>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// The last holder may be a render on a pool thread: the document and its buffer belong to the
// loader's thread and go there to be deleted, the document first as it reads from the buffer.
void release(const PdfDocumentLoader::Loaded *shared)
{
    auto *loaded = const_cast<PdfDocumentLoader::Loaded *>(shared);
    if (loaded->document && loaded->document->thread() != QThread::currentThread()) {
        loaded->document.release()->deleteLater();
        loaded->buffer.release()->deleteLater();
    }
    delete loaded;
}

// Runs on a pool thread; hands the document and its buffer over to `home` when it parsed.
std::shared_ptr<PdfDocumentLoader::Loaded> parse(QByteArray bytes, QThread *home)
{
    // The whole file is at hand, so the engine decides alone what is a PDF: it finds the header
    // behind a byte-order mark or a stray line as readers do, and reports anything else as an
    // error rather than waiting for more bytes.
    if (bytes.isEmpty())
        return nullptr;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    auto document = std::make_unique<QPdfDocument>();
    document->load(buffer.get());
    if (document->status() != QPdfDocument::Status::Ready || document->pageCount() < 1)
        return nullptr;
    QList<QSizeF> pageSizes;
    for (int page = 0; page < document->pageCount(); ++page)
        pageSizes.append(document->pagePointSize(page));
    buffer->moveToThread(home);
    document->moveToThread(home);
    auto loaded = std::make_shared<PdfDocumentLoader::Loaded>();
    loaded->buffer = std::move(buffer);
    loaded->document = std::move(document);
    loaded->pageSizes = std::move(pageSizes);
    return loaded;
}

} // namespace

PdfDocumentLoader::PdfDocumentLoader(QObject *parent)
    : QObject(parent)
{
}

PdfDocumentLoader::~PdfDocumentLoader() = default;

void PdfDocumentLoader::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    if (m_complete)
        reload();
}

void PdfDocumentLoader::componentComplete()
{
    m_complete = true;
    reload();
}

QPdfDocument *PdfDocumentLoader::document() const
{
    return m_loaded ? m_loaded->document.get() : nullptr;
}

QObject *PdfDocumentLoader::documentObject() const
{
    return document();
}

int PdfDocumentLoader::pageCount() const
{
    return m_loaded ? int(m_loaded->pageSizes.size()) : 0;
}

void PdfDocumentLoader::reload()
{
    load(m_url);
}

void PdfDocumentLoader::setFailed(bool failed)
{
    if (failed == m_failed)
        return;
    m_failed = failed;
    Q_EMIT failedChanged();
}

QCoro::Task<> PdfDocumentLoader::load(QString text)
{
    QPointer<PdfDocumentLoader> self(this);
    const quint64 load = ++m_loads;
    const auto resolved = DocumentAddress::forPdfDocument(text);
    // No address at all: silent, but there is nothing to wait for either.
    setFailed(resolved.verdict == DocumentAddress::Verdict::NotAnAddress);
    if (resolved.verdict == DocumentAddress::Verdict::NotAnAddress)
        co_return;
    // A blank between the line's two items, after the blank the prefix ends in.
    const QString failure = QString::fromLatin1(failurePrefix) + u' ' + text;
    // Told on the console whether or not the viewer is still there to show it.
    const auto fail = [self, load, failure] {
        DocumentAddress::printLine(failure);
        if (!self)
            return;
        if (load == self->m_loads)
            self->setFailed(true);
        Q_EMIT self->loadFinished(false);
    };
    if (resolved.verdict == DocumentAddress::Verdict::Refused) {
        qCDebug(lcUi) << "refused a PDF address that is not https";
        fail();
        co_return;
    }

    // Where a parsed document lives; asked now, while the viewer is surely here.
    QThread *const home = thread();
    QNetworkRequest request(resolved.url);
    QByteArray method("GET");
    std::optional<QByteArray> noBody;
    std::optional<HttpAnswer> answer;
    try {
        answer = co_await transfer(NetworkManager::shared().accessManager(), std::move(request),
                                   method, noBody, downloadLimits);
    } catch (const UrlError &error) {
        qCDebug(lcUi) << "PDF download failed:" << error.message();
    }
    // The viewer may have closed while the document was on its way: a failure is still told,
    // a document is read to the end and then has nowhere to go.
    if (!answer || answer->status < 200 || answer->status > 299) {
        qCDebug(lcUi) << "PDF download failed with status" << (answer ? answer->status : 0);
        fail();
        co_return;
    }
    QByteArray bytes = std::move(answer->body);
    answer.reset();

    // The future is built before the co_await: GCC 12 mishandles temporaries inside it.
    QFuture<std::shared_ptr<Loaded>> parsing = QtConcurrent::run(&parse, bytes, home);
    bytes.clear();
    std::shared_ptr<Loaded> loaded = co_await parsing;
    if (!loaded) {
        fail();
        co_return;
    }
    if (!self)
        co_return;
    // The load that finishes last wins; the one it replaces goes with its buffer.
    m_loaded = std::shared_ptr<const Loaded>(new Loaded(std::move(*loaded)), &release);
    setFailed(false);
    Q_EMIT documentChanged();
    Q_EMIT loadFinished(true);
}

} // namespace tarvo
