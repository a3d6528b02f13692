#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// The kit's localised text: a key with its English default, looked up in the kit's own table
// ("Localizable" in the kit's translations), never in the host's. A missing table, language or
// key gives the English default. QML reaches it as the singleton Localized.
class Localized : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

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
    Q_INVOKABLE QString host(const QString &text) const { return hostText(text); }

private:
    Localized() = default;
};

} // namespace tarvo
