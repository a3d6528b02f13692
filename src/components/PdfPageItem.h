#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPdfDocument;

namespace tarvo {

// One page of a PDF document, drawn to the item's width; its implicit height keeps the page's
// proportions, so a column of these shows the document fitted to width.
class PdfPageItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)

public:
    explicit PdfPageItem(QQuickItem *parent = nullptr);

    QObject *document() const;
    void setDocument(QObject *document);
    int page() const { return m_page; }
    void setPage(int page);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void documentChanged();
    void pageChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void updateImplicitHeight();

    QPointer<QPdfDocument> m_document;
    int m_page = 0;
    QImage m_rendered;
};

} // namespace tarvo
