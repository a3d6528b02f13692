#pragma once

#include <QLocale>
#include <QString>
#include <QVariantList>

#include <functional>

namespace tarvo {

// The kit's localised text: a key with its English default, looked up in the kit's own table
// ("Localizable" in the kit's translations), never in the host's. A missing table, language or
// key gives the English default. Every layer of the kit looks its texts up here; QML reaches
// them through the singleton Localized.
class KitTexts
{
public:
    KitTexts() = delete;

    // Texts are looked up in the default locale current at each lookup. This loads the kit's
    // table for `locale` in its place, until the default locale changes.
    static void setLocale(const QLocale &locale);

    // The language the kit's texts are in now: the locale given to setLocale, or the default
    // locale once that has changed since; English where the kit has no table for either.
    static QLocale language();

    static QString text(const char *key, const char *englishDefault);
    // Fills "%@" (text) and "%lld" (integer) placeholders in order, in one pass: an argument
    // that itself holds a placeholder is inserted as it is.
    static QString format(const QString &pattern, const QVariantList &arguments);
    // Text used as its own key in the host application's table.
    static QString hostText(const QString &text);

    // Runs at every lookup, on the looking thread, before the text is made: the way the screens
    // learn that what they show depends on the language, wherever in the kit a text is made.
    using LookupObserver = void (*)();
    static void setLookupObserver(LookupObserver observer);
};

// A text of the kit's kept to be shown later (a message waiting for its screen), made again at
// every ask, so that it speaks the language of the moment it is shown in.
class KitText
{
public:
    KitText() = default;
    explicit KitText(std::function<QString()> make)
        : m_make(std::move(make))
    {
    }

    bool isEmpty() const { return !m_make; }
    QString toString() const { return m_make ? m_make() : QString(); }

private:
    std::function<QString()> m_make;
};

} // namespace tarvo
