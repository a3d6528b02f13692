#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// The brand colour belongs to the host: a colour text (anything QColor reads, e.g. "#0B7A75")
// in the host application's resources at ":/brandPrimaryColor". The kit reads it once and
// tints the whole journey with it; a host without it gets the application palette's highlight.
class BrandColor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primary CONSTANT)

public:
    static constexpr auto resourcePath = ":/brandPrimaryColor";

    static BrandColor *create(QQmlEngine *, QJSEngine *);
    static QColor brandPrimaryColor();

    QColor primary() const { return brandPrimaryColor(); }

private:
    BrandColor() = default;
};

} // namespace tarvo
