/*
 * Settles one brand colour for the whole process: the host's resource text if it parses as a
 * colour, else the palette's highlight. The first call fixes it, so later palette changes do not
 * reach it.
 */
#include "BrandColor.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>

namespace tarvo {

namespace {

QColor readBrandColor()
{
    QFile file(QString::fromLatin1(BrandColor::resourcePath));
    if (file.open(QIODevice::ReadOnly)) {
        const QColor color = QColor::fromString(QString::fromUtf8(file.readAll()).trimmed());
        if (color.isValid())
            return color;
    }
    return QGuiApplication::palette().color(QPalette::Highlight);
}

} // namespace

BrandColor *BrandColor::create(QQmlEngine *, QJSEngine *)
{
    static BrandColor *instance = [] {
        auto *b = new BrandColor;
        // Engines share this one object, so none may delete it when it closes.
        QQmlEngine::setObjectOwnership(b, QQmlEngine::CppOwnership);
        return b;
    }();
    return instance;
}

QColor BrandColor::brandPrimaryColor()
{
    static const QColor color = readBrandColor();
    return color;
}

} // namespace tarvo
