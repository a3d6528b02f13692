/*
 * Decides what a tapped consent link leads to and builds the addresses of the platform's web
 * documents. routeConsentLink compares the address with the ConsentLink constants, takes vendor
 * documents from the context and has PlatformDocuments::document build the platform's. Whenever no
 * document is found the result is a default ConsentLinkAction, whose kind is Nothing, so the
 * caller has no separate error case to handle.
 */
#include "ConsentLinks.h"

#include "ConsentText.h"
#include "components/DocumentAddress.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace PlatformDocuments {

QString documentHost()
{
    return QStringLiteral(TARVO_DOCUMENT_HOST);
}

QString languageCode(const QStringList &preferredLanguages)
{
    static const QRegularExpression code(u"^[a-z]{2,3}$"_s);
    if (preferredLanguages.isEmpty())
        return u"en"_s;
    const QString first = preferredLanguages.constFirst();
    // Cuts at the first hyphen or underscore, so "de_AT" gives "de" and a string with neither
    // stays whole. "C" would stay "C", fail the lowercase pattern and end as "en".
    const QString language = first.section(QRegularExpression(u"[-_]"_s), 0, 0);
    return code.match(language).hasMatch() ? language : u"en"_s;
}

std::optional<PrivacyTerms> document(const char *prefix, const QStringList &preferredLanguages,
                                     const QString &host)
{
    const QString address = u"https://"_s + host + u"/tncs/"_s + QLatin1StringView(prefix)
                            + languageCode(preferredLanguages) + u".html"_s;
    // Only the verdict is used; the returned terms carry the address string as built above.
    const auto resolved = DocumentAddress::forWebDocument(address);
    if (resolved.verdict != DocumentAddress::Verdict::Accepted)
        return std::nullopt;
    return PrivacyTerms{u"HTML"_s, address, QString()};
}

} // namespace PlatformDocuments

ConsentLinkAction routeConsentLink(const QString &address, const ConsentLinkContext &context)
{
    using Kind = ConsentLinkAction::Kind;
    const auto show = [](const std::optional<PrivacyTerms> &document) {
        return document ? ConsentLinkAction{Kind::ShowDocument, *document} : ConsentLinkAction{};
    };
    if (address == QLatin1StringView(ConsentLink::vendorTerms)) {
        // The first test must precede the second, which dereferences the optional.
        if (!context.vendorDocuments || context.vendorDocuments->isEmpty())
            return {};
        if (context.vendorDocuments->size() > 1)
            return {Kind::ShowVendorLinks, {}};
        return show(context.vendorDocuments->constFirst());
    }
    if (address == QLatin1StringView(ConsentLink::vendorPrivacy))
        return show(context.vendorPrivacy);
    if (address == QLatin1StringView(ConsentLink::platformTerms))
        return show(PlatformDocuments::document(PlatformDocuments::termsPrefix,
                                                context.preferredLanguages));
    if (address == QLatin1StringView(ConsentLink::platformPrivacy))
        return show(PlatformDocuments::document(PlatformDocuments::privacyPrefix,
                                                context.preferredLanguages));
    return {};
}

} // namespace tarvo
