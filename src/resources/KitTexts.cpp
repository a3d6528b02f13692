#include "KitTexts.h"

#include <QCoreApplication>
#include <QMutex>
#include <QTranslator>

#include <atomic>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

constexpr auto tableName = "Localizable";

// The kit's own translator. It is never installed in the application, so neither the host's
// translations reach the kit's texts nor the kit's reach the host's.
//
// A text is looked up in the locale current when it is made: the table follows the default
// locale, and is loaded again when that has changed since the last load. A locale given to
// KitTexts::setLocale holds until the default locale changes.
struct Table
{
    QMutex mutex;
    QTranslator translator;
    // The default locale when the table was last loaded; none before the first load.
    std::optional<QLocale> defaultAtLoad;
    // The language the texts are in: the locale the table was last loaded for, or English
    // where the kit has no table for it.
    QLocale loaded;

    void load(const QLocale &locale)
    {
        // An empty translator answers nothing, so every text falls back to English.
        (void)translator.load(locale, u"tarvo"_s, u"_"_s, u":/Tarvo/i18n"_s);
        defaultAtLoad = QLocale();
        loaded = translator.isEmpty() ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
    }

    void followDefault()
    {
        // QLocale() shares the default's data: making and comparing it is cheap, as a lookup
        // runs for every text on screen.
        const QLocale current;
        if (defaultAtLoad != current)
            load(current);
    }
};

Table &table()
{
    static Table t;
    return t;
}

std::atomic<KitTexts::LookupObserver> lookupObserver{nullptr};

void lookingUp()
{
    if (const KitTexts::LookupObserver observer = lookupObserver.load(std::memory_order_acquire))
        observer();
}

} // namespace

void KitTexts::setLocale(const QLocale &locale)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    t.load(locale);
}

QLocale KitTexts::language()
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    t.followDefault();
    return t.loaded;
}

void KitTexts::setLookupObserver(LookupObserver observer)
{
    lookupObserver.store(observer, std::memory_order_release);
}

QString KitTexts::text(const char *key, const char *englishDefault)
{
    lookingUp();
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    t.followDefault();
    const QString translated = t.translator.translate(tableName, key);
    return translated.isEmpty() ? QString::fromUtf8(englishDefault) : translated;
}

QString KitTexts::format(const QString &pattern, const QVariantList &arguments)
{
    QString out;
    out.reserve(pattern.size() + 16 * arguments.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != u'%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const QStringView rest = QStringView(pattern).mid(i + 1);
        if (rest.startsWith(u'@')) {
            out += next < arguments.size() ? arguments[next++].toString() : QString();
            i += 1;
        } else if (rest.startsWith(u"lld")) {
            out += next < arguments.size() ? QString::number(arguments[next++].toLongLong())
                                           : QString();
            i += 3;
        } else if (rest.startsWith(u'%')) {
            out += u'%';
            i += 1;
        } else {
            out += c;
        }
    }
    return out;
}

QString KitTexts::hostText(const QString &text)
{
    lookingUp();
    const QByteArray key = text.toUtf8();
    return QCoreApplication::translate(tableName, key.constData());
}

} // namespace tarvo
