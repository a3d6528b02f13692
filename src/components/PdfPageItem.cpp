/*
 * Shows one page of the loader's document as a white rectangle with the page's picture on top. A
 * change of loader, document, page, size or window leads to requestRender(), which hands one
 * render at a time to a pool thread; rendered() takes the picture back and asks again in case the
 * wish has changed. The scene graph then calls updatePaintNode(), which makes a new texture only
 * when m_textureStale is set. The item holds its own share of the document, so pages stay readable
 * after the loader moves on.
 */
#include "PdfPageItem.h"

#include <QCoreApplication>
#include <QPdfDocument>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace tarvo {

namespace {

// The PDF engine serves one caller at a time: one thread of their own keeps the pages' renders
// from holding the threads that the rest of the kit shares.
QThreadPool *renderPool()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(1);
        return made;
    }();
    return pool;
}

} // namespace

PdfPageItem::PdfPageItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode().
    setFlag(ItemHasContents);
    connect(&m_render, &QFutureWatcher<QImage>::finished, this, &PdfPageItem::rendered);
}

// A render under way finishes on its own; its result is not waited for.
PdfPageItem::~PdfPageItem() = default;

void PdfPageItem::setLoader(PdfDocumentLoader *loader)
{
    if (loader == m_loader)
        return;
    if (m_loader)
        disconnect(m_loader, nullptr, this, nullptr);
    m_loader = loader;
    if (loader) {
        connect(loader, &PdfDocumentLoader::documentChanged, this, &PdfPageItem::takeDocument);
        // QPointers are cleared before destroyed() is emitted, so takeDocument() then finds no
        // loader and lets go of the document.
        connect(loader, &QObject::destroyed, this, &PdfPageItem::takeDocument);
    }
    takeDocument();
    Q_EMIT loaderChanged();
}

void PdfPageItem::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    // The old picture shows another page, so it is dropped, not stretched. This comes before the
    // height update, which can resize the item and so reach requestRender() from geometryChange().
    m_rendered = {};
    m_textureStale = true;
    updateImplicitHeight();
    requestRender();
    update();
    Q_EMIT pageChanged();
    Q_EMIT renderedSizeChanged();
}

void PdfPageItem::takeDocument()
{
    auto document = m_loader ? m_loader->loaded() : nullptr;
    if (document == m_document)
        return;
    m_document = std::move(document);
    m_rendered = {};
    m_textureStale = true;
    updateImplicitHeight();
    requestRender();
    update();
    Q_EMIT renderedSizeChanged();
}

bool PdfPageItem::hasPage() const
{
    return m_document && m_page >= 0 && m_page < m_document->pageSizes.size();
}

void PdfPageItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only the width counts here: a height that follows the implicit height comes back through
    // this method and must not start the calculation again.
    if (newGeometry.width() != oldGeometry.width())
        updateImplicitHeight();
    if (newGeometry.size() != oldGeometry.size()) {
        requestRender();
        update();
    }
}

void PdfPageItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        // A texture belongs to the window it was made for, and wantedSize() depends on that
        // window's pixel ratio.
        m_textureStale = true;
        requestRender();
        update();
    }
}

void PdfPageItem::updateImplicitHeight()
{
    if (!hasPage()) {
        setImplicitHeight(0);
        return;
    }
    const QSizeF points = m_document->pageSizes.at(m_page);
    // A page of 600 by 800 points in an item 300 wide gets a height of 400.
    setImplicitHeight(points.width() > 0 ? width() * points.height() / points.width() : 0);
}

QSize PdfPageItem::wantedSize() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSizeF pixels = size() * ratio;
    if (pixels.width() < 1 || pixels.height() < 1)
        return {};
    // The tightest bound wins and both sides shrink alike: 4000 by 6000 pixels gives 0.68 for the
    // longer side but 0.59 for the total, so about 2365 by 3547 is rendered.
    const qreal shrink =
        std::min({1.0, maximumSide / pixels.width(), maximumSide / pixels.height(),
                  std::sqrt(qreal(maximumPixels) / (pixels.width() * pixels.height()))});
    // A very thin item may shrink to less than half a pixel across; it still gets one.
    return (pixels * shrink).toSize().expandedTo(QSize(1, 1));
}

void PdfPageItem::requestRender()
{
    if (!hasPage())
        return;
    const QSize wanted = wantedSize();
    if (wanted.isEmpty() || wanted == m_rendered.size())
        return;
    // One render at a time: when it ends, the size asked for then is rendered next, so that a
    // pinch does not pile up renders of sizes already gone.
    if (m_render.isRunning())
        return;
    m_renderDocument = m_document;
    m_renderPage = m_page;
    // The lambda carries its own share of the document, so the render can outlive both this item
    // and the loader's interest in it.
    m_render.setFuture(
        QtConcurrent::run(renderPool(), [document = m_document, page = m_page, wanted]() -> QImage {
            return document->document->render(page, wanted);
        }));
}

void PdfPageItem::rendered()
{
    // A render the pool dropped unstarted, as the application ends, has no picture.
    const QImage image = m_render.future().resultCount() > 0 ? m_render.result() : QImage();
    // The size is not compared: a picture of an outdated size still serves, stretched, until the
    // next one is there.
    const bool current = m_renderDocument == m_document && m_renderPage == m_page;
    m_renderDocument.reset();
    if (current && !image.isNull()) {
        m_rendered = image;
        m_textureStale = true;
        update();
        Q_EMIT renderedSizeChanged();
    }
    requestRender();
}

QSGNode *PdfPageItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QQuickWindow *shown = window();
    auto *paper = static_cast<QSGRectangleNode *>(old);
    if (!shown || width() <= 0 || height() <= 0) {
        // Deleting the rectangle deletes the picture node below it too.
        delete paper;
        return nullptr;
    }
    if (!paper) {
        paper = shown->createRectangleNode();
        paper->setColor(Qt::white);
    }
    paper->setRect(boundingRect());

    auto *picture = static_cast<QSGImageNode *>(paper->firstChild());
    if (m_textureStale || m_rendered.isNull()) {
        if (picture) {
            paper->removeChildNode(picture);
            delete picture;
            picture = nullptr;
        }
        m_textureStale = false;
        if (!m_rendered.isNull()) {
            picture = shown->createImageNode();
            picture->setTexture(shown->createTextureFromImage(m_rendered));
            // The texture goes when its node is deleted above.
            picture->setOwnsTexture(true);
            picture->setFiltering(QSGTexture::Linear);
            paper->appendChildNode(picture);
        }
    }
    if (picture)
        picture->setRect(boundingRect());
    return paper;
}

} // namespace tarvo
