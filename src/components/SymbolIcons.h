#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// The kit draws its icons by symbol name ("xmark", "chevron.down", …) with glyphs of the
// Material Design Icons font. This is the one table from names to glyphs. QML reaches it as the
// singleton SymbolIcons; the Icon component draws with it.
class SymbolIcons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    static SymbolIcons *instance();
    static SymbolIcons *create(QQmlEngine *, QJSEngine *);

    // The glyph of a symbol name, or the empty text for a name the table lacks (logged once
    // per name under tarvo.ui).
    static QString glyphFor(const QString &name);
    static bool isKnown(const QString &name);
    static QStringList knownNames();
    static uint codepointFor(const QString &name);

    // The family of the icon font, registered with the application on first use.
    static QString iconFontFamily();
    // A copy of the TrueType `font` with its family renamed to the one the kit registers it
    // under; an unreadable font comes back unchanged.
    static QByteArray renamedFont(QByteArrayView font);

    Q_INVOKABLE QString glyph(const QString &name) const { return glyphFor(name); }
    QString fontFamily() const { return iconFontFamily(); }

private:
    SymbolIcons() = default;
};

} // namespace tarvo
