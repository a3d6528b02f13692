#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The in-kit addresses of the consent sentences' links. A tap on one is handled by the kit;
// no address of a sentence is ever opened outside it.
namespace ConsentLink {
inline constexpr auto vendorTerms = "VendorTC://";
inline constexpr auto vendorPrivacy = "VendorPP://";
inline constexpr auto platformTerms = "TarvoTU://";
inline constexpr auto platformPrivacy = "TarvoPP://";
} // namespace ConsentLink

// One run of a consent sentence: plain text, or a link when `link` is set.
struct ConsentRun
{
    Q_GADGET
    QML_VALUE_TYPE(consentRun)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString link MEMBER link)

public:
    QString text;
    QString link;

    friend bool operator==(const ConsentRun &, const ConsentRun &) = default;
};

// The localised pieces a sentence is assembled from; tests replace the templates.
struct ConsentPieces
{
    QString intro;
    QString termsTemplate;
    QString privacyTemplate;
    QString vendorTerms;
    QString vendorPrivacy;
    QString platformTerms;
    QString platformPrivacy;

    static ConsentPieces localized(const QString &vendorName);
};

// The consent sentence of the terms box. Without the vendor's separate privacy opt-in it also
// links the platform's privacy policy.
QList<ConsentRun> termsSentence(const ConsentPieces &pieces, bool privacyPolicyOptIn);

// The consent sentence of the privacy box. The vendor's privacy policy is a link only when the
// vendor named a document for it.
QList<ConsentRun> privacySentence(const ConsentPieces &pieces, bool vendorPrivacyLinked);

// The sentence as a whole, and as Qt's styled text with the links as anchors and every run
// escaped, so a vendor name never reads as markup.
QString plainText(const QList<ConsentRun> &runs);
QString styledText(const QList<ConsentRun> &runs);

} // namespace tarvo
