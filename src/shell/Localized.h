#pragma once

#include "resources/KitTexts.h"

#include <QCoreApplication>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <optional>

class QAbstractItemModel;
class QQmlEngine;
class QJSEngine;

namespace tarvo {

// The kit's localised texts for QML, as the singleton Localized: a key with its English default
// (see KitTexts), and the texts with arguments, one function per key.
//
// One screen speaks one language: every text a binding looks up, here or in the screens' C++
// (KitTexts), depends on `revision`, which moves on when the language changes (setLocale, a
// change of the default locale seen at the next text, or a translator of the host's installed
// or removed, which Qt announces to the application as QEvent::LanguageChange), so the texts on
// screen follow as those made afterwards do.
class Localized : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // The language the kit's texts are in, for what must follow them (the words' hyphenation).
    Q_PROPERTY(QLocale language READ language NOTIFY revisionChanged)

public:
    static Localized *instance();
    static Localized *create(QQmlEngine *, QJSEngine *);
    // The bindings of `engine` follow the language from now on, also those that reach a text
    // only through C++ before any QML has asked Localized itself.
    static void followIn(QQmlEngine *engine);

    // Has the views of `model` take the texts of its `roles` again when the language changes:
    // a delegate takes its row's texts once, when it is made.
    static void retellOnLanguageChange(QAbstractItemModel *model, QList<int> roles);

    // For C++ that makes a text in the locale's own words (a date) without a lookup: the binding
    // being evaluated follows the language as a lookup's would.
    static void readsLanguage() { instance()->follow(); }

    // The same lookups for the screens' own C++ (see KitTexts).
    static void setLocale(const QLocale &locale);
    static QString text(const char *key, const char *englishDefault)
    {
        return KitTexts::text(key, englishDefault);
    }
    static QString format(const QString &pattern, const QVariantList &arguments)
    {
        return KitTexts::format(pattern, arguments);
    }
    static QString hostText(const QString &text) { return KitTexts::hostText(text); }

    // The texts with arguments, one function per key.
    Q_INVOKABLE QString termsAndConditionsLinksVendorPrivacyPolicyLink(const QString &vendor) const;
    Q_INVOKABLE QString vehicleSpecLabelDoorCount(qint64 doors) const;
    Q_INVOKABLE QString vehicleSpecLabelPassenger(qint64 seats) const;
    Q_INVOKABLE QString resultsFromPriceLabel(qint64 days) const;
    Q_INVOKABLE QString checkoutPageTotalPriceLabelPostpay(qint64 days) const;
    Q_INVOKABLE QString totalFilteredResults(qint64 cars) const;
    Q_INVOKABLE QString summaryTotalFromPriceLabel(qint64 days) const;
    // Marked up with <strong>; the address is escaped so it shows as written.
    Q_INVOKABLE QString confirmationPageTitleSubText(const QString &email) const;
    Q_INVOKABLE QString vendorBookedApp(const QString &vendor) const;
    Q_INVOKABLE QString searchBarDriversAgeCheckboxLabel(const QString &lowest,
                                                         const QString &highest) const;
    Q_INVOKABLE QString vendorSelectedTitle(const QString &vendor) const;
    Q_INVOKABLE QString
    termsAndConditionsLinksVendorTermsAndConditions(const QString &vendor) const;

    // For QML: a plain text by key and English default, and a text of the host's table.
    Q_INVOKABLE QString tr(const QString &key, const QString &englishDefault) const;
    Q_INVOKABLE QString host(const QString &text) const { return hostText(text); }

    int revision() const { return m_revision; }
    QLocale language() const
    {
        follow();
        return KitTexts::language();
    }

Q_SIGNALS:
    void revisionChanged();

protected:
    // The application's LanguageChange: the host's texts in the kit (hostText) follow its
    // translators as Qt's own translated texts do.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Localized() = default;

    // At every lookup: makes the binding being evaluated, if any, depend on `revision`, and moves
    // `revision` on when the default locale has changed since the last text.
    void follow() const;
    void changeLanguage();
    // Hears the application's translators come and go, once there is an application to hear.
    void watchTranslators();

    QList<QPointer<QQmlEngine>> m_engines;
    QPointer<QCoreApplication> m_watchedApplication;
    // A change of language is on its way to the screens: more before it arrives join it.
    std::atomic_bool m_changePending = false;
    int m_revision = 0;
    mutable std::optional<QLocale> m_seenDefault;
};

} // namespace tarvo
