#pragma once

#include "QuickHarness.h"

#include <QGuiApplication>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace tarvo::test {

// Sets the application's layout direction as a host (or its translation) does, for as long as
// it lives; the kit's screens and sheets follow the application by themselves.
class ApplicationDirection
{
public:
    explicit ApplicationDirection(bool rightToLeft) { set(rightToLeft); }
    ~ApplicationDirection() { set(false); }
    ApplicationDirection(const ApplicationDirection &) = delete;
    ApplicationDirection &operator=(const ApplicationDirection &) = delete;

    static void set(bool rightToLeft)
    {
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    }
};

inline QRectF sceneRectOf(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Where the letters of a text or an input lie, in the scene: its lines at its alignment.
inline QRectF lettersOf(const QQuickItem *text)
{
    const qreal width = text->property("contentWidth").toReal();
    const qreal height = text->property("contentHeight").toReal();
    const int horizontal = text->property("effectiveHorizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    const qreal x = horizontal & Qt::AlignRight     ? text->width() - width
                    : horizontal & Qt::AlignHCenter ? (text->width() - width) / 2
                                                    : 0;
    const qreal y = vertical & Qt::AlignBottom    ? text->height() - height
                    : vertical & Qt::AlignVCenter ? (text->height() - height) / 2
                                                  : 0;
    return text->mapRectToScene(QRectF(x, y, width, height));
}

// Whether `item` is drawn flipped left for right (a scale of -1 across among its transforms).
inline bool drawsFlipped(QQuickItem *item)
{
    QQmlListReference transforms(item, "transform");
    for (qsizetype i = 0; i < transforms.count(); ++i) {
        if (QObject *transform = transforms.at(i);
            transform && transform->property("xScale").toReal() < 0)
            return true;
    }
    return false;
}

// Checks a screen header: right to left, the back button at the visual right with its
// chevron pointing right and the title aligned to the right; left to right, the opposite.
// Either way the title lies under the button, not over it.
inline void verifyHeaderDirection(QQuickItem *below, const QString &name, bool rightToLeft)
{
    QQuickItem *back = QuickHarness::findItem(below, name + QStringLiteral("BackButton"));
    QQuickItem *title = QuickHarness::findItem(below, name + QStringLiteral("Title"));
    QVERIFY2(back && title, qPrintable(name));
    const qreal width = back->window()->width();
    const QRectF button = sceneRectOf(back);
    QCOMPARE(button.center().x() > width / 2, rightToLeft);
    QVERIFY2(rightToLeft ? button.right() > width - 24 : button.left() < 24,
             qPrintable(QStringLiteral("%1: back button at %2..%3 of %4")
                            .arg(name)
                            .arg(button.left())
                            .arg(button.right())
                            .arg(width)));
    auto *chevron = back->property("contentItem").value<QQuickItem *>();
    QVERIFY(chevron);
    QCOMPARE(drawsFlipped(chevron), rightToLeft);
    QCOMPARE(title->property("effectiveHorizontalAlignment").toInt(),
             int(rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    QVERIFY(sceneRectOf(title).top() >= button.bottom());
}

// Checks the reading order of two items side by side in a row: right to left, `first` (which
// reads first) lies wholly right of `second`; left to right, wholly left of it.
inline void verifyReadingOrder(QQuickItem *first, QQuickItem *second, bool rightToLeft)
{
    QVERIFY(first && second);
    // Layouts follow a change of direction when they are next polished.
    const auto inOrder = [&] {
        const QRectF a = sceneRectOf(first);
        const QRectF b = sceneRectOf(second);
        return rightToLeft ? a.left() >= b.right() : a.right() <= b.left();
    };
    const auto where = [&] {
        const QRectF a = sceneRectOf(first);
        const QRectF b = sceneRectOf(second);
        return QStringLiteral("%1 at %2..%3, %4 at %5..%6")
            .arg(first->objectName())
            .arg(a.left())
            .arg(a.right())
            .arg(second->objectName())
            .arg(b.left())
            .arg(b.right());
    };
    QTRY_VERIFY2(inOrder(), qPrintable(where()));
}

} // namespace tarvo::test
