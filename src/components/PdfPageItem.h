#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "PdfDocumentLoader.h"

namespace tarvo {

// One page of the document a PdfDocumentLoader holds, drawn to the item's width; its implicit
// height keeps the page's proportions, so a column of these shows the document fitted to width,
// and widening them zooms in. The page is rendered on a worker thread at the item's size in
// device pixels (up to a bound) and rendered again when that size changes; meanwhile the last
// picture is stretched to fit.
class PdfPageItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvo::PdfDocumentLoader *loader READ loader WRITE setLoader NOTIFY loaderChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    // The size in pixels of the picture shown; empty before the first one.
    Q_PROPERTY(QSize renderedSize READ renderedSize NOTIFY renderedSizeChanged)

public:
    // Renders beyond this many pixels a side, or in all, are made smaller and stretched: a page
    // zoomed far in on a large screen would otherwise hold hundreds of megabytes.
    static constexpr int maximumSide = 4096;
    static constexpr qint64 maximumPixels = 8 << 20;

    explicit PdfPageItem(QQuickItem *parent = nullptr);
    ~PdfPageItem() override;

    PdfDocumentLoader *loader() const { return m_loader; }
    void setLoader(PdfDocumentLoader *loader);
    int page() const { return m_page; }
    void setPage(int page);
    QSize renderedSize() const { return m_rendered.size(); }

    // The size in pixels the page is rendered at for the item's size.
    QSize wantedSize() const;

Q_SIGNALS:
    void loaderChanged();
    void pageChanged();
    void renderedSizeChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;

private:
    void takeDocument();
    void updateImplicitHeight();
    void requestRender();
    void rendered();
    bool hasPage() const;

    QPointer<PdfDocumentLoader> m_loader;
    std::shared_ptr<const PdfDocumentLoader::Loaded> m_document;
    int m_page = 0;
    QImage m_rendered;
    bool m_textureStale = false;
    // The render under way, and what it is for.
    QFutureWatcher<QImage> m_render;
    std::shared_ptr<const PdfDocumentLoader::Loaded> m_renderDocument;
    int m_renderPage = -1;
};

} // namespace tarvo
