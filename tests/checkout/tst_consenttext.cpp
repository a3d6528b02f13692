/*
 * Checks the consent wording of the checkout, from the localized pieces through the finished
 * sentences to the action behind each link. A sentence is a list of ConsentRun values, each a text
 * with a link that may be empty, and the tests compare those runs exactly, blanks included. The
 * link strings found in the runs are the ones routeConsentLink is later given, so the sentence
 * tests and the dispatch tests share the same constants. Data-driven slots come in pairs: the
 * _data slot declares the columns, and its partner runs once per row and fetches them by the same
 * names and types.
 */
#include "features/checkout/ConsentLinks.h"
#include "features/checkout/ConsentText.h"
#include "features/checkout/VendorTermsListModel.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;

using Runs = QList<ConsentRun>;

namespace {

const QString vendorTC = u"VendorTC://"_s;
const QString vendorPP = u"VendorPP://"_s;
const QString tarvoTU = u"TarvoTU://"_s;
const QString tarvoPP = u"TarvoPP://"_s;

// The members are content, url and informationType, in that order. linkDispatch takes vendorPdf as
// the first vendor document and vendorPage as the second, so the row with one document expects
// vendorPdf.
const PrivacyTerms vendorPdf{u"PDF"_s, u"https://docs.example.test/terms.pdf"_s, u"SPECIFIC"_s};
const PrivacyTerms vendorPage{u"HTML"_s, u"https://docs.example.test/general.html"_s, u"GENERAL"_s};
const PrivacyTerms vendorPrivacy{u"HTML"_s, u"https://docs.example.test/privacy.html"_s,
                                 u"GENERAL"_s};

// Keeps whole runs in their original order, so comparing the result checks link texts, addresses
// and sequence at once, and also that no further link is present.
Runs links(const Runs &runs)
{
    Runs found;
    for (const ConsentRun &run : runs) {
        if (!run.link.isEmpty())
            found.append(run);
    }
    return found;
}

// Spells the expected address out by hand instead of asking PlatformDocuments, so the check does
// not depend on the code it tests. For example "PrivacyPolicy-" and "fr" end in
// "/tncs/PrivacyPolicy-fr.html". The information type stays empty for platform pages.
PrivacyTerms platformPage(const QString &prefix, const QString &code)
{
    return {u"HTML"_s, u"https://docs.booking.tarvo.test/tncs/"_s + prefix + code + u".html"_s,
            QString()};
}

} // namespace

class TestConsentText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void termsSentenceWithoutOptIn()
    {
        // The vendor name brings its own trailing blank, because it is put in front of the link
        // text as it stands: "Alder " and "terms and conditions " become one run.
        const Runs runs = termsSentence(ConsentPieces::localized(u"Alder "_s), false);
        // Without the opt-in there are seven runs, with links at positions 1, 3 and 5 and plain
        // text between them. templatesAreReadWordByWord indexes into this same layout.
        QCOMPARE(runs, (Runs{{u"I agree to the "_s, {}},
                             {u"Alder terms and conditions "_s, vendorTC},
                             {u"and "_s, {}},
                             {u"Tarvo Platform terms of use"_s, tarvoTU},
                             {u"."_s, {}},
                             {u" Tarvo Privacy Policy "_s, tarvoPP},
                             {u"for information on the handling of your personal data."_s, {}}}));
    }

    // With the vendor's own privacy consent the platform's privacy link moves to the privacy
    // sentence, whether or not the vendor named a privacy document.
    void optInWithAndWithoutDocument_data()
    {
        QTest::addColumn<bool>("document");
        QTest::addColumn<QString>("vendorPrivacyLink");
        // The expected link is the only value that differs between the two rows; the texts must be
        // the same in both.
        QTest::newRow("with a document") << true << vendorPP;
        QTest::newRow("without a document") << false << QString();
    }

    void optInWithAndWithoutDocument()
    {
        QFETCH(bool, document);
        QFETCH(QString, vendorPrivacyLink);
        const ConsentPieces pieces = ConsentPieces::localized(u"Alder "_s);

        const Runs terms = termsSentence(pieces, true);
        QCOMPARE(links(terms), (Runs{{u"Alder terms and conditions "_s, vendorTC},
                                     {u"Tarvo Platform terms of use"_s, tarvoTU}}));
        // The full stop being last shows that the privacy link left together with the text that
        // follows it, not just its address.
        QCOMPARE(terms.constLast(), (ConsentRun{u"."_s, {}}));
        // plainText joins the texts without adding separators, so every blank in this sentence has
        // to come from a run itself.
        QCOMPARE(plainText(terms),
                 u"I agree to the Alder terms and conditions and Tarvo Platform terms of use."_s);

        const Runs privacy = privacySentence(pieces, document);
        // Without a document the vendor's run keeps its text and its place and only loses the
        // link, so the sentence still reads the same.
        QCOMPARE(privacy, (Runs{{u"I agree to the "_s, {}},
                                {u"Alder Privacy Policy "_s, vendorPrivacyLink},
                                {u"and "_s, {}},
                                {u"Tarvo Privacy Policy "_s, tarvoPP},
                                {u"on the handling of my personal data."_s, {}}}));
    }

    void templatesAreReadWordByWord_data()
    {
        QTest::addColumn<QString>("termsTemplate");
        QTest::addColumn<Runs>("plainRuns");
        // Builds the three link-free runs that vary with the template: the word after the vendor
        // link, the one after the platform terms link, and the closing text. They are compared
        // with runs 2, 4 and 6.
        const auto plain = [](const QString &a, const QString &b, const QString &tail) {
            return Runs{{a, {}}, {b, {}}, {tail, {}}};
        };
        // The "!" sits directly behind its placeholder and is taken without the blank after it,
        // since the privacy link's text starts with a blank of its own.
        QTest::newRow("punctuation after a placeholder")
            << u"#vendorTermsAndConditionsLink & #tarvoTermsAndConditionsLink! "
               "#tarvoPrivacyPolicyLink end"_s
            << plain(u"& "_s, u"!"_s, u"end"_s);
        // Leading blanks are skipped and just one word is taken, so "und " is kept and "die" is
        // lost. With no privacy placeholder the closing text is empty.
        QTest::newRow("several blanks, rest dropped")
            << u"#vendorTermsAndConditionsLink    und die #tarvoTermsAndConditionsLink "_s
            << plain(u"und "_s, u""_s, u""_s);
        // A missing vendor placeholder gives an empty word, but the blank added after the word
        // remains. The closing text is trimmed of the line break and the tab around it.
        QTest::newRow("no vendor placeholder")
            << u"#tarvoTermsAndConditionsLink. #tarvoPrivacyPolicyLink\n tail \t"_s
            << plain(u" "_s, u"."_s, u"tail"_s);
        // The word after the vendor placeholder is taken whatever it is, even when it is the
        // platform placeholder. That placeholder is still found for the next step, which yields
        // "#x".
        QTest::newRow("a placeholder as the next word")
            << u"#vendorTermsAndConditionsLink #tarvoTermsAndConditionsLink #x"_s
            << plain(u"#tarvoTermsAndConditionsLink "_s, u"#x"_s, u""_s);
        // Only a blank ends a word, so the tabs and both words between them stay together as one
        // piece.
        QTest::newRow("tabs are no separators")
            << u"#vendorTermsAndConditionsLink\tand\tthe #tarvoTermsAndConditionsLink"_s
            << plain(u"\tand\tthe "_s, u""_s, u""_s);
    }

    void templatesAreReadWordByWord()
    {
        QFETCH(QString, termsTemplate);
        QFETCH(Runs, plainRuns);
        // An empty vendor name leaves the bare link text in run 1. Only the template is replaced,
        // so the link texts still come from the localized pieces.
        ConsentPieces pieces = ConsentPieces::localized(QString());
        pieces.termsTemplate = termsTemplate;
        const Runs runs = termsSentence(pieces, false);
        // The number of runs does not depend on the template: empty texts keep their run. This
        // check has to come first, because QCOMPARE leaves the function on failure and so guards
        // the indexing below.
        QCOMPARE(runs.size(), 7);
        QCOMPARE(runs[1], (ConsentRun{u"terms and conditions "_s, vendorTC}));
        QCOMPARE(runs[2], plainRuns[0]);
        QCOMPARE(runs[4], plainRuns[1]);
        QCOMPARE(runs[5], (ConsentRun{u" Tarvo Privacy Policy "_s, tarvoPP}));
        QCOMPARE(runs[6], plainRuns[2]);
    }

    // Vendor names come from the service: they are text, never markup.
    void styledTextEscapesEveryRun()
    {
        const Runs runs = privacySentence(ConsentPieces::localized(u"<b>A&B</b> "_s), true);
        const QString styled = styledText(runs);
        // The name's angle brackets and ampersand arrive as entities inside the link text, while
        // the anchor around them is real markup added by styledText.
        QVERIFY(styled.contains(u"<a href=\"VendorPP://\">&lt;b&gt;A&amp;B&lt;/b&gt; Privacy "
                                "Policy </a>"_s));
        QVERIFY(styled.contains(u"<a href=\"TarvoPP://\">Tarvo Privacy Policy </a>"_s));
        QVERIFY(!styled.contains(u"<b>"_s));
    }

    void linkDispatch_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("vendorDocuments"); // -1: costs not fetched yet
        QTest::addColumn<bool>("hasVendorPrivacy");
        QTest::addColumn<int>("kind");
        QTest::addColumn<PrivacyTerms>("document");

        const int nothing = int(ConsentLinkAction::Kind::Nothing);
        const int show = int(ConsentLinkAction::Kind::ShowDocument);
        const int list = int(ConsentLinkAction::Kind::ShowVendorLinks);
        const auto row = [](const char *name, const QString &address, int documents, bool privacy,
                            int kind, const PrivacyTerms &document) {
            QTest::newRow(name) << address << documents << privacy << kind << document;
        };
        // Several documents lead to a list and a single one opens directly. Rows that expect no
        // single document pass an empty one, which linkDispatch compares as well.
        row("vendor terms: several", vendorTC, 2, true, list, {});
        row("vendor terms: one", vendorTC, 1, true, show, vendorPdf);
        row("vendor terms: none", vendorTC, 0, true, nothing, {});
        row("vendor terms: no costs yet", vendorTC, -1, true, nothing, {});
        row("vendor privacy", vendorPP, 2, true, show, vendorPrivacy);
        row("vendor privacy: no document", vendorPP, 2, false, nothing, {});
        // The platform rows have neither vendor documents nor vendor privacy, so they show that
        // these pages do not depend on vendor data. The "fr" comes from "fr-CA", the first
        // preferred language set in linkDispatch.
        row("platform terms", tarvoTU, 0, false, show,
            platformPage(u"TermsAndConditionsPlatform-"_s, u"fr"_s));
        row("platform privacy", tarvoPP, 0, false, show,
            platformPage(u"PrivacyPolicy-"_s, u"fr"_s));
        // From here on no address equals one of the four known ones, and each must be ignored even
        // though vendor documents are available.
        row("foreign scheme", u"https://evil.example/x"_s, 2, true, nothing, {});
        row("javascript", u"javascript:alert(1)"_s, 2, true, nothing, {});
        row("in-kit scheme, other case", u"vendortc://"_s, 1, true, nothing, {});
        row("in-kit scheme with a path", u"TarvoPP://x"_s, 1, true, nothing, {});
        row("empty", u""_s, 1, true, nothing, {});
    }

    void linkDispatch()
    {
        QFETCH(QString, address);
        QFETCH(int, vendorDocuments);
        QFETCH(bool, hasVendorPrivacy);
        QFETCH(int, kind);
        QFETCH(PrivacyTerms, document);

        ConsentLinkContext context;
        // A count of -1 leaves the field unset, while 0 stores an empty list; these are two
        // different states that both end in no action. The list holds two documents, so a row may
        // ask for at most 2.
        if (vendorDocuments >= 0)
            context.vendorDocuments =
                QList<PrivacyTerms>{vendorPdf, vendorPage}.first(vendorDocuments);
        if (hasVendorPrivacy)
            context.vendorPrivacy = vendorPrivacy;
        // The second language is there to show that it is not used: the platform rows expect "fr"
        // pages, not "en" ones.
        context.preferredLanguages = {u"fr-CA"_s, u"en-GB"_s};
        const ConsentLinkAction action = routeConsentLink(address, context);
        QCOMPARE(int(action.kind), kind);
        QCOMPARE(action.document, document);
    }

    void languageCode_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("code");
        // The code is the part before the first "-" or "_", accepted here with two or three
        // lower-case letters. Anything else falls back to "en", which matters because the code
        // becomes part of an address: "../../x" must not reach the path.
        QTest::newRow("none") << QStringList() << u"en"_s;
        QTest::newRow("region") << QStringList{u"de-AT"_s} << u"de"_s;
        QTest::newRow("script and region") << QStringList{u"zh-Hans-CN"_s} << u"zh"_s;
        QTest::newRow("underscore") << QStringList{u"pt_BR"_s} << u"pt"_s;
        QTest::newRow("three letters") << QStringList{u"fil-PH"_s} << u"fil"_s;
        // An unusable first entry is not skipped in favour of the next one: "C" followed by "de"
        // gives "en", not "de".
        QTest::newRow("only the first counts") << QStringList{u"C"_s, u"de"_s} << u"en"_s;
        QTest::newRow("upper case") << QStringList{u"DE"_s} << u"en"_s;
        QTest::newRow("path") << QStringList{u"../../x"_s} << u"en"_s;
        QTest::newRow("query") << QStringList{u"en?x=1"_s} << u"en"_s;
        QTest::newRow("too long") << QStringList{u"abcd"_s} << u"en"_s;
    }

    void languageCode()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, code);
        QCOMPARE(PlatformDocuments::languageCode(languages), code);
    }

    void platformDocumentsAreHttpsOnly()
    {
        const auto privacy =
            PlatformDocuments::document(PlatformDocuments::privacyPrefix, {u"en-IE"_s});
        // Must stay ahead of the lines below, which dereference the result; QVERIFY leaves the
        // function when there is no document.
        QVERIFY(privacy);
        QCOMPARE(privacy->url, u"https://docs.booking.tarvo.test/tncs/PrivacyPolicy-en.html"_s);
        QCOMPARE(privacy->content, u"HTML"_s);
        QCOMPARE(privacy->informationType, QString());
        // A host setting that breaks the address yields no document rather than another one.
        QVERIFY(!PlatformDocuments::document(PlatformDocuments::termsPrefix, {}, QString()));
    }

    void vendorTermsRowsByPosition()
    {
        VendorTermsListModel model;
        // Differs from vendorPdf in content and in the case of its type, and is expected under the
        // general label. The document with an empty type lands there too, so neither loses its
        // row.
        const PrivacyTerms lowerCase{u"HTML"_s, u"https://docs.example.test/b.html"_s,
                                     u"specific"_s};
        const PrivacyTerms unknownKind{QString(), u"https://docs.example.test/c"_s, QString()};
        // Two rows of one kind stay two rows.
        model.setDocuments({vendorPdf, vendorPage, lowerCase, unknownKind, vendorPdf});
        QCOMPARE(model.rowCount(), 5);
        QStringList labels;
        QStringList icons;
        for (int row = 0; row < model.rowCount(); ++row) {
            labels.append(model.index(row).data(VendorTermsListModel::LabelRole).toString());
            icons.append(model.index(row).data(VendorTermsListModel::IconRole).toString());
        }
        QCOMPARE(labels, (QStringList{u"Terms and conditions"_s, u"General rental terms"_s,
                                      u"General rental terms"_s, u"General rental terms"_s,
                                      u"Terms and conditions"_s}));
        QCOMPARE(icons, (QStringList{u"doc.text.fill"_s, u"globe"_s, u"globe"_s, u"globe"_s,
                                     u"doc.text.fill"_s}));
        // The row hands back the document unchanged, lower-case type included, although its label
        // is the general one.
        QCOMPARE(
            qvariant_cast<PrivacyTerms>(model.index(2).data(VendorTermsListModel::DocumentRole)),
            lowerCase);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestConsentText)
#include "tst_consenttext.moc"
