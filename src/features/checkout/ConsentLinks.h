#pragma once

#include "models/booking/PrivacyTerms.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo {

// The platform's own documents: web pages on the document host, one per language.
namespace PlatformDocuments {

inline constexpr auto termsPrefix = "TermsAndConditionsPlatform-";
inline constexpr auto privacyPrefix = "PrivacyPolicy-";

// The host the platform's documents are served from (a build setting).
QString documentHost();

// The language of the first preferred language ("de" for "de-AT", "zh" for "zh-Hans-CN");
// "en" when there is none or it is not two or three lowercase letters, so nothing else can
// reach the document's address.
QString languageCode(const QStringList &preferredLanguages);

// The page "https://" host "/tncs/" prefix code ".html", as a web document without a kind;
// none unless that is an absolute https address.
std::optional<PrivacyTerms> document(const char *prefix, const QStringList &preferredLanguages,
                                     const QString &host = documentHost());

} // namespace PlatformDocuments

// What a tap on a consent link asks for.
struct ConsentLinkAction
{
    enum class Kind {
        Nothing,
        ShowDocument,    // show `document`
        ShowVendorLinks, // list the vendor's terms documents
    };
    Kind kind = Kind::Nothing;
    PrivacyTerms document;
};

// What the links may lead to when tapped.
struct ConsentLinkContext
{
    std::optional<QList<PrivacyTerms>> vendorDocuments; // none until the costs are known
    std::optional<PrivacyTerms> vendorPrivacy;
    QStringList preferredLanguages;
};

// Only the four in-kit addresses, compared exactly, lead anywhere; every other address leads
// nowhere and is never opened.
ConsentLinkAction routeConsentLink(const QString &address, const ConsentLinkContext &context);

} // namespace tarvo
