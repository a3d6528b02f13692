#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QtMath>

#include <algorithm>

namespace tarvo::test {

// Where a text (a Text, TextInput or TextEdit) draws its lines, in scene coordinates, as it
// aligns them inside its padding.
inline QRectF drawnRectOf(const QQuickItem *text)
{
    const qreal left = text->property("leftPadding").toReal();
    const qreal right = text->property("rightPadding").toReal();
    const qreal top = text->property("topPadding").toReal();
    const qreal bottom = text->property("bottomPadding").toReal();
    const qreal innerWidth = text->width() - left - right;
    const qreal innerHeight = text->height() - top - bottom;
    const qreal width = std::min(innerWidth, text->property("contentWidth").toReal());
    const qreal height = std::min(innerHeight, text->property("contentHeight").toReal());
    const int horizontal = text->property("effectiveHorizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    qreal x = left;
    if (horizontal == Qt::AlignRight)
        x = text->width() - right - width;
    else if (horizontal == Qt::AlignHCenter)
        x = left + (innerWidth - width) / 2;
    qreal y = top;
    if (vertical == Qt::AlignBottom)
        y = text->height() - bottom - height;
    else if (vertical == Qt::AlignVCenter)
        y = top + (innerHeight - height) / 2;
    return text->mapRectToScene(QRectF(x, y, width, height));
}

inline bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput")
           || item->inherits("QQuickTextEdit");
}

// The blocks a placeholder redaction shows, in scene coordinates; none while it is inactive.
inline QList<QRectF> redactionBlocks(const QQuickItem *redaction)
{
    QList<QRectF> blocks;
    if (!redaction || !redaction->isVisible())
        return blocks;
    const auto children = redaction->childItems();
    for (const QQuickItem *child : children)
        if (child->isVisible() && child->objectName() == u"redactionBlock")
            blocks.append(child->mapRectToScene(QRectF(0, 0, child->width(), child->height())));
    return blocks;
}

// Whether one block of `redaction` covers what `item` draws: a text's lines, or the whole of
// anything else.
inline bool redacts(const QQuickItem *redaction, const QQuickItem *item)
{
    if (!item)
        return false;
    const QRectF drawn = isText(item)
                             ? drawnRectOf(item)
                             : item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const auto blocks = redactionBlocks(redaction);
    for (const QRectF &block : blocks)
        if (block.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn))
            return true;
    return false;
}

// Whether `shot` (the window grabbed) shows nothing of `text` but the blocks' grey: along the
// middle of its lines, where every glyph passes, each pixel is the placeholder grey.
inline bool hiddenUnderBlock(const QImage &shot, const QQuickItem *text)
{
    const QRectF drawn = drawnRectOf(text);
    const int y = qRound(drawn.center().y());
    int seen = 0;
    for (int x = qCeil(drawn.left()) + 4; x < qFloor(drawn.right()) - 4; ++x, ++seen) {
        const QColor pixel = shot.pixelColor(x, y);
        if (qAbs(pixel.red() - 0xe5) > 2 || qAbs(pixel.green() - 0xe5) > 2
            || qAbs(pixel.blue() - 0xea) > 2)
            return false;
    }
    return seen > 0;
}

// Whether any block of `redaction` lies over part of `item`.
inline bool touchedByRedaction(const QQuickItem *redaction, const QQuickItem *item)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const auto blocks = redactionBlocks(redaction);
    for (const QRectF &block : blocks)
        if (block.intersects(box))
            return true;
    return false;
}

// How many shimmer bands are shown below `root`.
inline int shimmerBands(const QQuickItem *root)
{
    int count = 0;
    const auto children = root->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        count += child->objectName() == u"band" ? 1 : 0;
        count += shimmerBands(child);
    }
    return count;
}

} // namespace tarvo::test
