#pragma once

#include "CostsResponse.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

// "yyyy-MM-dd HH:mm" as the service writes it, shown as "E dd MMM h:mm a" (Wed 01 May 2:30 PM).
// The date and clock time are taken as written, in the Gregorian calendar and without any time
// zone, so the time shown is the one in the answer wherever the device is; only the weekday,
// month and day-period names follow `locale`. Any other text is returned unchanged.
QString formatCostsDateTime(const QString &text, const QLocale &locale = QLocale());

// What the screens after the results read of a costs answer.
struct CostsSummary
{
    Q_GADGET
    QML_VALUE_TYPE(costsSummary)
    Q_PROPERTY(QString referenceCosts READ referenceCostsText)
    Q_PROPERTY(tarvo::VehicleLocationSummary pickupLocation READ pickupLocationValue)
    Q_PROPERTY(tarvo::VehicleLocationSummary dropoffLocation READ dropoffLocationValue)
    Q_PROPERTY(QString pickupDateTime MEMBER pickupDateTime)
    Q_PROPERTY(QString dropoffDateTime MEMBER dropoffDateTime)
    Q_PROPERTY(QVariantList bundles READ bundleList)
    Q_PROPERTY(QVariantList extras READ extraList)
    Q_PROPERTY(QVariantList mileagePlans READ mileagePlanList)
    Q_PROPERTY(tarvo::RentalSummary rentalSummary READ rentalSummaryValue)
    Q_PROPERTY(QVariantList importantInfo READ importantInfoList)
    Q_PROPERTY(QVariantList referredTerms READ referredTermsList)

public:
    CostsSummary() = default;
    explicit CostsSummary(const CostsResponse &response);

    std::optional<QString> referenceCosts;
    VehicleLocationSummary pickupLocation;
    VehicleLocationSummary dropoffLocation;
    QString pickupDateTime;  // display text
    QString dropoffDateTime; // display text
    // The two as the answer wrote them, for a screen to show them again in another language.
    QString answeredPickupDateTime;
    QString answeredDropoffDateTime;
    QList<ExtrasBundle> bundles;
    QList<Extra> extras;
    QList<std::optional<MileagePlan>> mileagePlans;
    RentalSummary rentalSummary;
    QList<ImportantInfo> importantInfo;
    QList<PrivacyTerms> referredTerms;

    VehicleLocationSummary pickupLocationValue() const { return pickupLocation; }
    VehicleLocationSummary dropoffLocationValue() const { return dropoffLocation; }
    RentalSummary rentalSummaryValue() const { return rentalSummary; }
    QString referenceCostsText() const { return referenceCosts.value_or(QString()); }
    QVariantList bundleList() const;
    QVariantList extraList() const;
    // Empty entries come through as null.
    QVariantList mileagePlanList() const;
    QVariantList importantInfoList() const;
    QVariantList referredTermsList() const;
};

} // namespace tarvo
