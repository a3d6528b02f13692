#include "Localized.h"

#include <QQmlEngine>

namespace tarvo {

namespace {

QString withText(const char *key, const char *englishDefault, const QString &argument)
{
    return KitTexts::format(KitTexts::text(key, englishDefault), {argument});
}

QString withNumber(const char *key, const char *englishDefault, qint64 argument)
{
    return KitTexts::format(KitTexts::text(key, englishDefault), {argument});
}

} // namespace

Localized *Localized::instance()
{
    static Localized *localized = [] {
        auto *l = new Localized;
        QQmlEngine::setObjectOwnership(l, QQmlEngine::CppOwnership);
        return l;
    }();
    return localized;
}

Localized *Localized::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

QString Localized::termsAndConditionsLinksVendorPrivacyPolicyLink(const QString &vendor) const
{
    return withText("termsAndConditionsLinks-#vendorPrivacyPolicyLink", "%@Privacy Policy", vendor);
}

QString Localized::vehicleSpecLabelDoorCount(qint64 doors) const
{
    return withNumber("vehicleSpecLabel-door-count", "%lld doors", doors);
}

QString Localized::vehicleSpecLabelPassenger(qint64 seats) const
{
    return withNumber("vehicleSpecLabel-passenger", "%lld seats", seats);
}

QString Localized::resultsFromPriceLabel(qint64 days) const
{
    return withNumber("resultsFromPriceLabel", "Price for %lld days", days);
}

QString Localized::checkoutPageTotalPriceLabelPostpay(qint64 days) const
{
    return withNumber("checkoutPageTotalPriceLabel-postpay", "Pay later for %lld days", days);
}

QString Localized::totalFilteredResults(qint64 cars) const
{
    return withNumber("totalFilteredResults", "%lld cars available", cars);
}

QString Localized::summaryTotalFromPriceLabel(qint64 days) const
{
    return withNumber("summaryTotalFromPriceLabel", "Price for %lld days", days);
}

QString Localized::confirmationPageTitleSubText(const QString &email) const
{
    return withText("confirmationPageTitleSubText",
                    "We\u2019re sending your confirmation email to <strong>%@</strong>",
                    email.toHtmlEscaped());
}

QString Localized::vendorBookedApp(const QString &vendor) const
{
    return withText("vendorBookedApp", "Download the %@app", vendor);
}

QString Localized::searchBarDriversAgeCheckboxLabel(const QString &lowest,
                                                    const QString &highest) const
{
    return KitTexts::format(
        KitTexts::text("searchBarDriversAgeCheckboxLabel", "Driver aged between %@- %@"),
        {lowest, highest});
}

QString Localized::vendorSelectedTitle(const QString &vendor) const
{
    return withText("vendorSelectedTitle", "Supplied by %@for you", vendor);
}

QString Localized::termsAndConditionsLinksVendorTermsAndConditions(const QString &vendor) const
{
    return withText("termsAndConditionsLinksVendorTermsAndConditions", "%@terms and conditions",
                    vendor);
}

QString Localized::tr(const QString &key, const QString &englishDefault) const
{
    const QByteArray k = key.toUtf8();
    const QByteArray d = englishDefault.toUtf8();
    return KitTexts::text(k.constData(), d.constData());
}

} // namespace tarvo
