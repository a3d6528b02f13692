#pragma once

#include "resources/KitTexts.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// The kit's localised texts for QML, as the singleton Localized: a key with its English default
// (see KitTexts), and the texts with arguments, one function per key.
class Localized : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Localized *instance();
    static Localized *create(QQmlEngine *, QJSEngine *);

    // The same lookups for the screens' own C++ (see KitTexts).
    static void setLocale(const QLocale &locale) { KitTexts::setLocale(locale); }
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

private:
    Localized() = default;
};

} // namespace tarvo
