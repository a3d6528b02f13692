/*
 * Prepares a costs answer for display and booking. The CostsSummary constructor copies the parts
 * it needs and formats the two times, the list methods convert those copies for QML, and
 * Extra::fromMileagePlan() gives a chosen plan the shape of an extra so that both can be handled
 * alike.
 */
#include "CostsSummary.h"

#include "VariantLists.h"

#include <QCalendar>
#include <QDate>
#include <QRegularExpression>
#include <QTime>

using namespace Qt::StringLiterals;

namespace tarvo {

QString formatCostsDateTime(const QString &text, const QLocale &locale)
{
    // Compiled once and anchored at both ends, so extra characters, seconds or a "T" between date
    // and time make the text come back unchanged.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        u"([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2})"_s));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return text;

    // Date and time are kept apart: no time zone ever gets a say in the clock time shown.
    const QCalendar gregorian(QCalendar::System::Gregorian);
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt(), gregorian);
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt());
    // Digits can match and still name no real moment: "2024-02-30 10:00" is returned as it came. A
    // valid "2024-05-07 14:05" gives "Tue 07 May 2:05 PM" in US English.
    if (!date.isValid() || !time.isValid())
        return text;

    // "Ap": the locale's own day-period text, in its own case.
    return locale.toString(date, u"ddd dd MMM"_s, gregorian) + u' '
           + locale.toString(time, u"h:mm Ap"_s);
}

// Both times are kept twice, formatted for display and as answered, because the formatted text has
// lost the year.
CostsSummary::CostsSummary(const CostsResponse &response)
    : referenceCosts(response.referenceCosts)
    , pickupLocation(response.pickupLocation)
    , dropoffLocation(response.dropoffLocation)
    , pickupDateTime(formatCostsDateTime(response.pickupDateTime))
    , dropoffDateTime(formatCostsDateTime(response.dropoffDateTime))
    , answeredPickupDateTime(response.pickupDateTime)
    , answeredDropoffDateTime(response.dropoffDateTime)
    , bundles(response.bundles)
    , extras(response.extras)
    , mileagePlans(response.rentalSummary.mileagePlan)
    , rentalSummary(response.rentalSummary)
    , importantInfo(response.importantInfo)
    , referredTerms(response.referredTerms)
{
}

QVariantList CostsSummary::bundleList() const
{
    return toVariantList(bundles);
}

QVariantList CostsSummary::extraList() const
{
    return toVariantList(extras);
}

QVariantList CostsSummary::mileagePlanList() const
{
    return toVariantList(mileagePlans);
}

QVariantList CostsSummary::importantInfoList() const
{
    return toVariantList(importantInfo);
}

QVariantList CostsSummary::referredTermsList() const
{
    return toVariantList(referredTerms);
}

Extra Extra::fromMileagePlan(const MileagePlan &plan)
{
    Extra extra;
    extra.code = plan.code;
    extra.reference = plan.reference;
    extra.text = BundleText{plan.text.name, plan.text.desc.value_or(QString()), std::nullopt};
    // A plan is taken once or not at all; quantity 1 also makes isChosen() true.
    extra.maxQuantity = 1;
    extra.quantity = 1;
    // A plan without a cost adds 0.0, and a plan does not ask for a credit card by itself.
    extra.extraPrice = BasePrice{plan.cost.value_or(Cost()), false};
    extra.reportingOnly = false;
    extra.isMileagePlan = true;
    return extra;
}

} // namespace tarvo
