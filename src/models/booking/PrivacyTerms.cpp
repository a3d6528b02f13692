/*
 * Reads and writes a terms document through one table of three required keys; isPdf has no key
 * because it is worked out from the content.
 */
#include "PrivacyTerms.h"

namespace tarvo {

namespace {

constexpr auto kPrivacyTermsFields = json::fields(
    json::required("content", &PrivacyTerms::content), json::required("url", &PrivacyTerms::url),
    json::required("informationType", &PrivacyTerms::informationType));

} // namespace

PrivacyTerms PrivacyTerms::fromJson(const json::Object &o)
{
    return json::readFields<PrivacyTerms>(o, kPrivacyTermsFields);
}

QJsonObject PrivacyTerms::toJson() const
{
    return json::writeFields(*this, kPrivacyTermsFields);
}

} // namespace tarvo
