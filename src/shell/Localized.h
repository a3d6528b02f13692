#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// The kit's localised text: a key with its English default, looked up in the kit's own table
// ("Localizable" in the kit's translations), never in the host's. A missing table, language or
// key gives the English default. QML reaches it as the singleton Localized.
//
// One screen speaks one language: every text QML takes from here depends on `revision`, which
// moves on when the language changes (setLocale, or a change of the default locale seen at the
// next text), so the texts on screen follow as those made afterwards do.
class Localized : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static Localized *instance();
    static Localized *create(QQmlEngine *, QJSEngine *);

    // Texts are looked up in the default locale current at each lookup. This loads the kit's
    // table for `locale` in its place, until the default locale changes.
    static void setLocale(const QLocale &locale);

    static QString text(const char *key, const char *englishDefault);
    // Fills "%@" (text) and "%lld" (integer) placeholders in order, in one pass: an argument
    // that itself holds a placeholder is inserted as it is.
    static QString format(const QString &pattern, const QVariantList &arguments);
    // Text used as its own key in the host application's table.
    static QString hostText(const QString &text);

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
    Q_INVOKABLE QString host(const QString &text) const
    {
        follow();
        return hostText(text);
    }

    int revision() const { return m_revision; }

Q_SIGNALS:
    void revisionChanged();

private:
    Localized() = default;

    // Makes the binding being evaluated, if any, depend on `revision`, and moves `revision` on
    // when the default locale has changed since the last text.
    void follow() const;
    void changeLanguage();

    QList<QPointer<QQmlEngine>> m_engines;
    int m_revision = 0;
    mutable std::optional<QLocale> m_seenDefault;
};

} // namespace tarvo
