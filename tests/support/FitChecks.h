#pragma once

#include "Direction.h"

#include <QColor>
#include <QFont>
#include <QQuickItem>
#include <QStringList>
#include <QTextLayout>

#include <functional>

// How a screen holds what it shows, read from its items: what reaches past a frame, and what
// text breaks inside a word.
namespace tarvo::test {

// Whether `item` lies in a list that scrolls sideways, where what lies past the edge is reached
// by scrolling.
inline bool scrollsSideways(const QQuickItem *item)
{
    for (const QQuickItem *outer = item->parentItem(); outer; outer = outer->parentItem()) {
        if (outer->inherits("QQuickFlickable")
            && outer->property("contentWidth").toReal() > outer->width() + 0.5)
            return true;
    }
    return false;
}

// The part of `item` the window shows: its scene rectangle cut to what clipping holders leave.
inline QRectF shownRect(const QQuickItem *item, QRectF rect)
{
    for (const QQuickItem *outer = item->parentItem(); outer; outer = outer->parentItem()) {
        if (outer->clip())
            rect &= sceneRectOf(outer);
    }
    return rect;
}

// The first item drawn over `item` that `covers` accepts: a later or higher sibling of `item` or
// of an item that holds it, below `top` (the window's content without it); null when none is.
inline const QQuickItem *drawnOver(const QQuickItem *item,
                                   const std::function<bool(const QQuickItem *)> &covers,
                                   const QQuickItem *top = nullptr)
{
    for (const QQuickItem *at = item; at->parentItem() && at != top; at = at->parentItem()) {
        const auto siblings = at->parentItem()->childItems();
        const qsizetype own = siblings.indexOf(at);
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            const QQuickItem *sibling = siblings.at(i);
            const bool above = sibling->z() > at->z() || (sibling->z() == at->z() && i > own);
            if (sibling != at && above && covers(sibling))
                return sibling;
        }
    }
    return nullptr;
}

// Every item on show below a frame (a rectangle drawn with a border: a card's outline, a
// field's box) that reaches past its border. An outline that fills what holds it frames what
// lies beside it there too.
inline QStringList pastTheFrame(const QQuickItem *root)
{
    QStringList found;
    const auto framed = [&](const QQuickItem *frame, const QQuickItem *content) {
        const QRectF border = sceneRectOf(frame).adjusted(-0.5, -0.5, 0.5, 0.5);
        const std::function<void(const QQuickItem *)> walk = [&](const QQuickItem *item) {
            if (!item->isVisible() || item->opacity() < 0.01 || scrollsSideways(item))
                return;
            const QRectF rect = shownRect(item, sceneRectOf(item));
            if (item->width() > 0 && item->height() > 0 && !rect.isEmpty()
                && !border.contains(rect)) {
                const QString text = item->property("text").toString();
                found.append(
                    QStringLiteral("%1 %2%3 at %4,%5..%6,%7 past %8's frame at %9..%10")
                        .arg(QString::fromLatin1(item->metaObject()->className()),
                             item->objectName(),
                             text.isEmpty() ? QString() : QStringLiteral(" \"") + text + u'"')
                        .arg(rect.left())
                        .arg(rect.top())
                        .arg(rect.right())
                        .arg(rect.bottom())
                        .arg(frame->objectName().isEmpty() ? frame->parentItem()->objectName()
                                                           : frame->objectName())
                        .arg(border.left() + 0.5)
                        .arg(border.right() - 0.5));
                return;
            }
            const auto children = item->childItems();
            for (const QQuickItem *child : children)
                walk(child);
        };
        walk(content);
    };
    const std::function<void(const QQuickItem *)> visit = [&](const QQuickItem *item) {
        const auto children = item->childItems();
        for (const QQuickItem *child : children) {
            if (!child->isVisible() || child->opacity() < 0.01)
                continue;
            const QObject *border = child->property("border").value<QObject *>();
            const QColor color = border ? border->property("color").value<QColor>() : QColor();
            if (child->inherits("QQuickRectangle") && border
                && border->property("width").toReal() > 0 && color.alpha() > 0 && child->width() > 0
                && child->height() > 0) {
                const auto inside = child->childItems();
                for (const QQuickItem *content : inside)
                    framed(child, content);
                if (child->position().isNull() && child->size() == item->size()) {
                    for (const QQuickItem *beside : children) {
                        if (beside != child)
                            framed(child, beside);
                    }
                }
            }
            visit(child);
        }
    };
    visit(root);
    return found;
}

// Every text on show at `root` or below that wraps inside a word without a hyphen ("availab /
// le"): laid out as the text item lays it out, each line but the last ends at a space, a hyphen
// or a point where the word may be hyphenated.
inline QStringList wordsBroken(const QQuickItem *root)
{
    QStringList found;
    const auto children = root->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible() || child->opacity() < 0.01)
            continue;
        found.append(wordsBroken(child));
        // Wrapped at words alone, a text breaks no word (one too wide for its line runs over it).
        constexpr int wrapAnywhere = 3;
        constexpr int wrap = 4;
        const int wrapMode = child->property("wrapMode").toInt();
        if (!(child->inherits("QQuickText") || child->inherits("QQuickTextEdit"))
            || child->property("lineCount").toInt() < 2
            || child->property("textFormat").toInt() == Qt::RichText
            || (wrapMode != wrapAnywhere && wrapMode != wrap))
            continue;
        const QString text = child->property("text").toString();
        if (text.contains(u'<'))
            continue;
        QTextLayout layout(text, child->property("font").value<QFont>());
        QTextOption option;
        option.setWrapMode(wrapMode == wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                            : QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<int> ends;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(child->width() - child->property("leftPadding").toReal()
                              - child->property("rightPadding").toReal());
            ends.append(line.textStart() + line.textLength());
        }
        layout.endLayout();
        ends.removeLast();
        for (const int end : std::as_const(ends)) {
            if (end <= 0 || end >= text.size())
                continue;
            const QChar before = text.at(end - 1);
            const QChar after = text.at(end);
            if (before.isLetterOrNumber() && after.isLetterOrNumber())
                found.append(QStringLiteral("%1 \"%2\" breaks \"%3 / %4\"")
                                 .arg(child->objectName(), text, text.left(end).section(u' ', -1),
                                      text.mid(end).section(u' ', 0, 0)));
        }
    }
    return found;
}

} // namespace tarvo::test
