/*
 * Assembles the two consent sentences as lists of runs and renders such a list as plain or styled
 * text. ConsentPieces::localized gathers the texts; termsSentence and privacySentence then put the
 * link names between connecting words cut out of the templates with wordAfter and tailAfter. The
 * runs carry their own blanks, because both renderers join them without a separator.
 */
#include "ConsentText.h"

#include "shell/Localized.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// The first word after the first occurrence of `placeholder`: words are split at blanks only,
// and the rest of the template up to the next link is left out.
QString wordAfter(const QString &templateText, QStringView placeholder)
{
    const qsizetype at = templateText.indexOf(placeholder);
    if (at < 0)
        return {};
    const QStringView rest = QStringView(templateText).mid(at + placeholder.size());
    // The loop returns in its first pass and merely fetches the first token. Skipping empty parts
    // passes over the blank right after the placeholder. In the English terms template,
    // "#vendorTermsAndConditionsLink and the ..." gives "and", while
    // "#tarvoTermsAndConditionsLink. See ..." gives ".", since punctuation counts as part of a
    // word.
    for (const QStringView word : rest.tokenize(u' ', Qt::SkipEmptyParts))
        return word.toString();
    return {};
}

// Everything after the first occurrence of `placeholder`, trimmed.
QString tailAfter(const QString &templateText, QStringView placeholder)
{
    const qsizetype at = templateText.indexOf(placeholder);
    if (at < 0)
        return {};
    return templateText.mid(at + placeholder.size()).trimmed();
}

} // namespace

ConsentPieces ConsentPieces::localized(const QString &vendorName)
{
    const Localized *localized = Localized::instance();
    ConsentPieces pieces;
    pieces.intro = Localized::text("termsAndConditionsLinksIntroText", "I agree to the");
    pieces.termsTemplate = Localized::text(
        "termsAndConditionsLinksWithMarketingTerms",
        "I agree to the #vendorTermsAndConditionsLink and the #tarvoTermsAndConditionsLink. See "
        "the #vendorPrivacyPolicyLink and #tarvoPrivacyPolicyLink for information on the "
        "handling of your personal data.");
    pieces.privacyTemplate =
        Localized::text("termsAndConditionsPrivacyPolicyLinks",
                        "I agree to the #vendorPrivacyPolicyLink and #tarvoPrivacyPolicyLink on "
                        "the handling of my personal data.");
    // The vendor's name enters only these two pieces; the templates keep their placeholders, which
    // the sentence builders use as search marks.
    pieces.vendorTerms = localized->termsAndConditionsLinksVendorTermsAndConditions(vendorName);
    pieces.vendorPrivacy = localized->termsAndConditionsLinksVendorPrivacyPolicyLink(vendorName);
    pieces.platformTerms = Localized::text("termsAndConditionsLinks-#tarvoTermsAndConditionsLink",
                                           "Tarvo Platform terms of use");
    pieces.platformPrivacy =
        Localized::text("termsAndConditionsLinks-#tarvoPrivacyPolicyLink", "Tarvo Privacy Policy");
    return pieces;
}

QList<ConsentRun> termsSentence(const ConsentPieces &pieces, bool privacyPolicyOptIn)
{
    const QString &words = pieces.termsTemplate;
    // The opening words come from the intro piece, so template text before the first placeholder
    // is not used. Blanks are added by hand because wordAfter returns its word without them.
    QList<ConsentRun> runs{
        {pieces.intro + u' ', {}},
        {pieces.vendorTerms + u' ', QString::fromLatin1(ConsentLink::vendorTerms)},
        {wordAfter(words, u"#vendorTermsAndConditionsLink") + u' ', {}},
        {pieces.platformTerms, QString::fromLatin1(ConsentLink::platformTerms)},
        {wordAfter(words, u"#tarvoTermsAndConditionsLink"), {}},
    };
    if (!privacyPolicyOptIn) {
        // The leading blank is needed here because the run before it ends without one, which lets
        // the shorter sentence end cleanly when this part is left out.
        runs.append({u' ' + pieces.platformPrivacy + u' ',
                     QString::fromLatin1(ConsentLink::platformPrivacy)});
        runs.append({tailAfter(words, u"#tarvoPrivacyPolicyLink"), {}});
    }
    return runs;
}

QList<ConsentRun> privacySentence(const ConsentPieces &pieces, bool vendorPrivacyLinked)
{
    const QString &words = pieces.privacyTemplate;
    // With the English template the connecting word is "and" and the tail is "on the handling of
    // my personal data." An unlinked vendor policy keeps its text and gets an empty link, which
    // the renderers treat as plain text.
    return {
        {pieces.intro + u' ', {}},
        {pieces.vendorPrivacy + u' ',
         vendorPrivacyLinked ? QString::fromLatin1(ConsentLink::vendorPrivacy) : QString()},
        {wordAfter(words, u"#vendorPrivacyPolicyLink") + u' ', {}},
        {pieces.platformPrivacy + u' ', QString::fromLatin1(ConsentLink::platformPrivacy)},
        {tailAfter(words, u"#tarvoPrivacyPolicyLink"), {}},
    };
}

QString plainText(const QList<ConsentRun> &runs)
{
    QString text;
    for (const ConsentRun &run : runs)
        text += run.text;
    return text;
}

QString styledText(const QList<ConsentRun> &runs)
{
    QString text;
    for (const ConsentRun &run : runs) {
        // Escaping is done per run, before the anchor is put around it; escaping the finished text
        // would turn the anchors themselves into visible characters.
        const QString escaped = run.text.toHtmlEscaped();
        if (run.link.isEmpty())
            text += escaped;
        else
            text += u"<a href=\""_s + run.link.toHtmlEscaped() + u"\">"_s + escaped + u"</a>"_s;
    }
    return text;
}

} // namespace tarvo
