#include "PdfPageItem.h"

#include <QPainter>
#include <QPdfDocument>
#include <QQuickWindow>

namespace tarvo {

PdfPageItem::PdfPageItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setFillColor(Qt::white);
}

QObject *PdfPageItem::document() const
{
    return m_document;
}

void PdfPageItem::setDocument(QObject *document)
{
    auto *pdf = qobject_cast<QPdfDocument *>(document);
    if (pdf == m_document)
        return;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = pdf;
    if (pdf)
        connect(pdf, &QObject::destroyed, this, [this] {
            m_rendered = {};
            updateImplicitHeight();
            update();
        });
    m_rendered = {};
    updateImplicitHeight();
    update();
    Q_EMIT documentChanged();
}

void PdfPageItem::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    m_rendered = {};
    updateImplicitHeight();
    update();
    Q_EMIT pageChanged();
}

void PdfPageItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        updateImplicitHeight();
}

void PdfPageItem::updateImplicitHeight()
{
    if (!m_document || m_page < 0 || m_page >= m_document->pageCount()) {
        setImplicitHeight(0);
        return;
    }
    const QSizeF points = m_document->pagePointSize(m_page);
    setImplicitHeight(points.width() > 0 ? width() * points.height() / points.width() : 0);
}

void PdfPageItem::paint(QPainter *painter)
{
    if (!m_document || m_page < 0 || m_page >= m_document->pageCount() || width() <= 0
        || height() <= 0)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * ratio).toSize();
    if (m_rendered.size() != pixels) {
        m_rendered = m_document->render(m_page, pixels);
        m_rendered.setDevicePixelRatio(ratio);
    }
    painter->drawImage(QRectF(QPointF(0, 0), size()), m_rendered);
}

} // namespace tarvo
