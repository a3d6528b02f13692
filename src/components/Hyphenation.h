#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// Soft hyphens (U+00AD) at the hyphenation points of a locale, so that long words can break
// across lines. The points come from the system's hyphenation patterns (libhyphen); a locale
// without patterns leaves the text as it is. QML reaches it as the singleton Hyphenation, which
// HyphenableText uses: there the patterns are read on a worker, and not before a window of the
// kit's has drawn a frame; until then a text is shown as it is.
class Hyphenation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Grows each time a language's patterns have been read. A binding that calls hyphenated or
    // hyphenatedToFit depends on it, and so is worked out again then.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr QChar softHyphen = QChar(0x00AD);

    static Hyphenation *instance();
    static Hyphenation *create(QQmlEngine *, QJSEngine *);

    // The words of `text`, in order: what lies between the white space a line may break at,
    // which is any but the no-break spaces. A line breaks inside none of them without a hyphen.
    // The hyphenation below and every layout that measures words (WordMetrics) take them from
    // here.
    static QList<QStringView> words(QStringView text);
    // The width in `font` of the widest of `text`'s words: the least width at which the text
    // wraps at its white space alone.
    Q_INVOKABLE qreal widestWord(const QString &text, const QFont &font) const;

    // Words that have at least `minimumWordLength` characters get soft hyphens; the white space
    // between them comes back as it was.
    static QString hyphenate(const QString &text, int minimumWordLength, const QLocale &locale);
    static QString hyphenateWord(const QString &word, const QLocale &locale);
    // Soft hyphens in the words alone that are wider in `font` than `width`, those a line
    // cannot hold: the others wrap at their spaces as they would without. Nothing while the
    // width is not known (zero).
    static QString hyphenateToFit(const QString &text, const QFont &font, qreal width,
                                  const QLocale &locale);
    static bool isAvailable(const QLocale &locale);

    // Where the patterns live; tests point it elsewhere.
    static void setPatternDirectory(const QString &path);

    // As hyphenate and hyphenateToFit, for a text shown in `window`, once the locale's patterns
    // have been read; the text as it is before, and the reading is asked for. The binding that
    // calls them depends on `revision`: its text is worked out again once patterns are read.
    Q_INVOKABLE QString hyphenated(const QString &text, int minimumWordLength,
                                   const QLocale &locale, QQuickWindow *window);
    Q_INVOKABLE QString hyphenatedToFit(const QString &text, const QFont &font, qreal width,
                                        const QLocale &locale, QQuickWindow *window);

    int revision() const { return m_revision; }
    // Whether patterns a text asked for are still to be read: its layout will change.
    bool isReading() const { return !m_asked.isEmpty() || !m_reading.isEmpty(); }

Q_SIGNALS:
    void revisionChanged();

private:
    Hyphenation() = default;

    // Makes the binding being evaluated, if any, depend on `revision`.
    void dependOnRevision() const;
    void askFor(const QLocale &locale, QQuickWindow *window);
    void allowReading();
    void forgetWindows();
    void read(const QLocale &locale);

    int m_revision = 0;
    bool m_mayRead = false;
    // Asked for before a window drew, by locale name; being read on a worker.
    QHash<QString, QLocale> m_asked;
    QSet<QString> m_reading;
    QList<QPointer<QQuickWindow>> m_windows;
    QList<QPointer<QQmlEngine>> m_engines;
};

} // namespace tarvo
