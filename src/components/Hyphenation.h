#pragma once

#include <QFont>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// Soft hyphens (U+00AD) at the hyphenation points of a locale, so that long words can break
// across lines. The points come from the system's hyphenation patterns (libhyphen); a locale
// without patterns leaves the text as it is. QML reaches it as the singleton Hyphenation, which
// HyphenableText uses.
class Hyphenation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr QChar softHyphen = QChar(0x00AD);

    static Hyphenation *instance();
    static Hyphenation *create(QQmlEngine *, QJSEngine *);

    // Pieces between U+0020 spaces that have at least `minimumWordLength` characters get soft
    // hyphens; every space of `text` comes back where it was.
    static QString hyphenate(const QString &text, int minimumWordLength, const QLocale &locale);
    static QString hyphenateWord(const QString &word, const QLocale &locale);
    // Soft hyphens in the pieces alone that are wider in `font` than `width`, the words a line
    // cannot hold: the others wrap at their spaces as they would without. Nothing while the
    // width is not known (zero).
    static QString hyphenateToFit(const QString &text, const QFont &font, qreal width,
                                  const QLocale &locale);
    static bool isAvailable(const QLocale &locale);

    // Where the patterns live; tests point it elsewhere.
    static void setPatternDirectory(const QString &path);

    Q_INVOKABLE QString hyphenated(const QString &text, int minimumWordLength,
                                   const QLocale &locale) const
    {
        return hyphenate(text, minimumWordLength, locale);
    }

    Q_INVOKABLE QString hyphenatedToFit(const QString &text, const QFont &font, qreal width,
                                        const QLocale &locale) const
    {
        return hyphenateToFit(text, font, width, locale);
    }

private:
    Hyphenation() = default;
};

} // namespace tarvo
