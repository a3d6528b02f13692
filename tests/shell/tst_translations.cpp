/*
 * Checks that the texts in the kit's sources and its German table agree. initTestCase() fills
 * three views of the same keys: the uses found by scanning the C++ and QML sources, the entries of
 * the table's XML source, and the compiled table loaded into a QTranslator. The tests then compare
 * these with one another, first checking that the scan finds each known kind of lookup, since the
 * comparisons rest on it. The rest fixes exact English and German texts through Localized, whose
 * locale is shared and therefore reset after every test.
 */
#include "features/checkout/ConsentText.h"
#include "shell/Localized.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// One place in the kit's sources that looks a key up with its English default.
struct Use
{
    QString key;
    // The text as it is at run time: escapes resolved and neighbouring literals joined.
    QString english;
    // File and line as "name:line", relative to the source root, for the failure messages.
    QString where;
};

// A string literal in C++ (with an optional u/u8/U/L prefix and a user-defined suffix) or in
// QML (double or single quotes); adjacent literals, or literals joined with "+", read as one.
const QString literal = uR"((?:u8|[uUL])?(?:"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')(?:_\w+)?)"_s;
// Adds exactly one capture group, since literal itself has only groups that do not capture. That
// keeps the numbering which scanKitSources() relies on: group 1 is the key, group 2 the English
// text.
const QString literals = u"(%1(?:[\\s+]*%1)*)"_s.arg(literal);
// Keys are lowerCamelCase, some with "-", "_" or "#" inside.
const QString keyPattern = u"([a-z][A-Za-z0-9]*(?:[-_#]+[A-Za-z0-9#]+)*)"_s;
// Accepts either kind of quote because QML uses both. In
// "termsAndConditionsLinks-#tarvoPrivacyPolicyLink" the key pattern takes the first word, then
// "-#" as separators, then the second word.
const QString keyLiteral = u"[\"']%1[\"']"_s.arg(keyPattern);
// Lookup tables hold plain C strings, which keeps Qt string literals of JSON code out of them.
const QString plainLiterals = uR"(("(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*))"_s;

// Turns source text into the string it stands for. It goes through the literals one by one, strips
// what surrounds each, resolves the escapes and appends the result, so "We " followed by "go" on
// the next line gives "We go".
QString decoded(const QString &joined)
{
    static const QRegularExpression one(literal);
    static const QRegularExpression escape(uR"(\\(u[0-9a-fA-F]{4}|.))"_s);
    static const QRegularExpression quote(u"[\"']"_s);
    QString out;
    for (auto it = one.globalMatch(joined); it.hasNext();) {
        QString text = it.next().captured();
        // Cutting after the first quote removes a prefix such as u or u8 with it. Truncating at
        // the last quote then removes the closing quote and a suffix such as _s; quotes inside the
        // text lie before it and stay.
        text = text.mid(text.indexOf(quote) + 1);
        text.truncate(text.lastIndexOf(quote));
        qsizetype at = 0;
        for (auto e = escape.globalMatch(text); e.hasNext();) {
            const QRegularExpressionMatch m = e.next();
            // Copies the plain text between the previous escape and this one.
            out += QStringView(text).mid(at, m.capturedStart() - at);
            const QString code = m.captured(1);
            // Five characters means "u" and four hex digits, so u2019 becomes the typographic
            // apostrophe. Apart from n, which becomes a newline, any other escape stands for the
            // character itself, as with an escaped quote or backslash.
            if (code.size() == 5)
                out += QChar(char16_t(code.mid(1).toUShort(nullptr, 16)));
            else if (code == u"n"_s)
                out += u'\n';
            else
                out += code;
            at = m.capturedEnd();
        }
        // Adds what follows the last escape, or the whole literal if it had none.
        out += QStringView(text).mid(at);
    }
    return out;
}

int lineAt(const QString &text, qsizetype offset)
{
    return int(QStringView(text).left(offset).count(u'\n')) + 1;
}

// Every key the kit's sources look up in the kit's own table: the calls KitTexts::text,
// Localized::text and Localized.tr, the argument functions' helpers inside Localized.cpp, and
// { "key", "English" } tables in C++ files that pass a key on to one of them. A lookup whose key
// the scan cannot read is reported as a failure, so no key slips past unseen.
QList<Use> scanKitSources(QStringList *unreadable)
{
    // The key and text at the end are optional, so a lookup with a variable as its key still
    // matches, only with an empty group 1. The loop below uses that to notice lookups it cannot
    // read.
    static const QRegularExpression call(
        u"\\b(?:KitTexts::text|Localized::text|Localized\\.tr)\\s*\\(\\s*(?:%1\\s*,\\s*%2)?"_s.arg(
            keyLiteral, literals));
    static const QRegularExpression helper(
        u"\\b(?:withText|withNumber)\\s*\\(\\s*%1\\s*,\\s*%2"_s.arg(keyLiteral, literals));
    // Other fields may stand before the key, but the English text must be the last thing before
    // the closing brace, and no braces may lie in between.
    static const QRegularExpression table(
        u"\\{[^{}]*?\"%1\"\\s*,\\s*%2\\s*\\}"_s.arg(keyPattern, plainLiterals));

    QList<Use> uses;
    const QString root = QStringLiteral(TARVO_KIT_SOURCES);
    QDirIterator files(root, {u"*.cpp"_s, u"*.h"_s, u"*.qml"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // An unreadable file is reported like an unreadable key, for its lookups would
            // otherwise be missing without notice.
            unreadable->append(path + u": cannot be read"_s);
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        const QString name = QDir(root).relativeFilePath(path);
        // The files that implement the lookups declare them and pass keys on as parameters, so a
        // lookup without a literal key is normal there and is not reported.
        const bool lookupItself =
            name.startsWith(u"shell/Localized."_s) || name.startsWith(u"resources/KitTexts."_s);
        // Serves all three patterns, since each has the key in group 1 and the English text in
        // group 2.
        auto add = [&](const QRegularExpressionMatch &m) {
            uses.append({m.captured(1), decoded(m.captured(2)),
                         u"%1:%2"_s.arg(name).arg(lineAt(text, m.capturedStart()))});
        };

        // Position of the file's first lookup without a literal key, or -1 if there is none. One
        // report per file is enough to fail the test.
        qsizetype indirect = -1;
        for (auto it = call.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedLength(1) > 0)
                add(m);
            else if (!lookupItself && indirect < 0)
                indirect = m.capturedStart();
        }
        if (lookupItself) {
            // The helper names are searched for only in the lookup's own files; elsewhere the same
            // names could mean something else.
            for (auto it = helper.globalMatch(text); it.hasNext();)
                add(it.next());
        }
        bool tabled = false;
        if (name.endsWith(u".cpp"_s)
            && (text.contains(u"Localized.h\""_s) || text.contains(u"KitTexts.h\""_s))) {
            // Tables are looked for only in .cpp files that mention one of the lookup headers.
            // Elsewhere a pair of strings in braces need not be a key and its text.
            for (auto it = table.globalMatch(text); it.hasNext();) {
                add(it.next());
                tabled = true;
            }
        }
        // A variable key is accepted when the same file has at least one table row, which is then
        // taken as the source of its keys.
        if (indirect >= 0 && !tabled) {
            unreadable->append(u"%1:%2: the key of this lookup is not a literal nor in a "
                               "{ \"key\", \"English\" } table"_s.arg(name)
                                   .arg(lineAt(text, indirect)));
        }
    }
    return uses;
}

// The German table's entries as written, with the English text each carries for translators.
struct Entry
{
    QString english;
    // Tells an entry without an <extracomment> from one whose comment is empty; english is empty
    // in both cases.
    bool hasEnglish = false;
};

// Reads the XML by hand because the compiled table does not offer the English comments. Entries
// are keyed by <source>, which holds the lookup key, and a failure is returned through error with
// whatever was read so far.
QHash<QString, Entry> readGermanSource(QString *error)
{
    QHash<QString, Entry> entries;
    QFile file(QStringLiteral(TARVO_GERMAN_TABLE));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return entries;
    }
    QXmlStreamReader xml(&file);
    QString context, source;
    Entry entry;
    while (!xml.atEnd()) {
        // Only the current element is known at each step, so the context name and the message's
        // parts are collected in variables until the message ends.
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"name"_s)
                context = xml.readElementText();
            else if (xml.name() == u"message"_s)
                entry = {};
            else if (xml.name() == u"source"_s)
                source = xml.readElementText();
            else if (xml.name() == u"extracomment"_s)
                entry = {xml.readElementText(), true};
        } else if (xml.isEndElement() && xml.name() == u"message"_s
                   && context == u"Localizable"_s) {
            // Stored at the closing tag, when source and comment have both been read whatever
            // their order. Other contexts are skipped, and a repeated key replaces the earlier
            // entry.
            entries.insert(source, entry);
        }
    }
    // Malformed XML also ends the loop, so the error has to be asked for afterwards; otherwise a
    // table cut short would look complete.
    if (xml.hasError())
        *error = xml.errorString();
    return entries;
}

// What a translation must carry over from the English text, in order: the argument
// placeholders, the consent templates' link markers and the markup tags.
QStringList placeholders(const QString &text)
{
    // For "<strong>%@</strong>" this finds the opening tag, %@ and the closing tag, in that order.
    // Tags are matched only without attributes.
    static const QRegularExpression token(uR"(%@|%lld|%%|#\w+Link\b|</?\w+>)"_s);
    QStringList found;
    for (auto it = token.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

// Puts each line on its own row below the message, so a failure shows every fault at once.
QString listed(const QStringList &lines)
{
    return u"\n  "_s + lines.join(u"\n  "_s);
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

    QList<Use> m_uses;
    // Filled by the scan but checked in a test of its own, so an unreadable lookup does not stop
    // the other tests.
    QStringList m_unreadable;
    QHash<QString, Entry> m_source;
    // Loaded separately from Localized, so the German texts can be read whatever locale is set.
    QTranslator m_german;

    QString german(const QString &key) const
    {
        // A key without a translation gives an empty string and no English default, so the tests
        // can recognise a missing entry.
        return m_german.translate("Localizable", key.toUtf8().constData());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_uses = scanKitSources(&m_unreadable);
        QString error;
        m_source = readGermanSource(&error);
        // A failure here ends the run: without the table the comparisons would have nothing to
        // compare.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The same table Localized loads for a German locale.
        QVERIFY(m_german.load(QLocale(QLocale::German, QLocale::Germany), u"tarvo"_s, u"_"_s,
                              u":/Tarvo/i18n"_s));
    }

    // Runs after each test function and data row, even a failed one, so a test that sets another
    // locale does not affect the next.
    void cleanup() { Localized::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Guards the scan itself: each way the kit looks a key up is found.
    void scanFindsEveryKindOfLookup_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("english");
        QTest::newRow("QML call") << u"searchBarSearchButton"_s << u"Search"_s;
        QTest::newRow("C++ call") << u"resultsFilterSeatsTitle"_s << u"Seats"_s;
        QTest::newRow("argument function") << u"totalFilteredResults"_s << u"%lld cars available"_s;
        QTest::newRow("escaped character")
            << u"confirmationPageTitleSubText"_s
            << u"We\u2019re sending your confirmation email to <strong>%@</strong>"_s;
        QTest::newRow("key with a hyphen") << u"vehicleSpecLabel-door-count"_s << u"%lld doors"_s;
        QTest::newRow("key with a hash")
            << u"termsAndConditionsLinks-#tarvoPrivacyPolicyLink"_s << u"Tarvo Privacy Policy"_s;
        QTest::newRow("key with an underscore")
            << u"termsAndConditionsModalSectionTitle_GENERAL"_s << u"General rental terms"_s;
        QTest::newRow("table of keys")
            << u"validationEmailInvalid"_s << u"Enter a valid email address."_s;
        QTest::newRow("table of constants")
            << u"imageLoadErrorStatus"_s << u"The server answered with status %lld."_s;
        QTest::newRow("table with other fields")
            << u"locationDropDownSubheadingAirport"_s << u"Airports"_s;
        QTest::newRow("literals joined across lines")
            << u"termsAndConditionsPrivacyPolicyLinks"_s
            << u"I agree to the #vendorPrivacyPolicyLink and #tarvoPrivacyPolicyLink on the "
               "handling of my personal data."_s;
    }

    void scanFindsEveryKindOfLookup()
    {
        QFETCH(QString, key);
        QFETCH(QString, english);
        bool found = false;
        for (const Use &use : std::as_const(m_uses)) {
            if (use.key == key) {
                // A key may be used in several places; each use must have the expected text, not
                // just the first one found.
                QCOMPARE(use.english, english);
                found = true;
            }
        }
        // Without this, a key that the scan missed would pass, as the loop would have compared
        // nothing.
        QVERIFY2(found, qPrintable(key));
    }

    void everyLookedUpKeyIsReadable()
    {
        QVERIFY2(m_unreadable.isEmpty(), qPrintable(listed(m_unreadable)));
    }

    void everyKeyTheKitUsesHasAGermanEntry()
    {
        QStringList missing;
        for (const Use &use : std::as_const(m_uses)) {
            // Asks the compiled table, so an entry that is in the XML but did not reach the
            // compiled form counts as missing too.
            if (german(use.key).isEmpty())
                missing.append(use.key + u" ("_s + use.where + u')');
        }
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(),
                 qPrintable(u"keys without a German entry:"_s + listed(missing)));
    }

    // A key looked up in two places with two English texts shows whichever runs first.
    void everyKeyHasOneEnglishDefault()
    {
        QHash<QString, Use> first;
        QStringList differing;
        for (const Use &use : std::as_const(m_uses)) {
            // The first use of a key sets the text that later uses are compared with. Both places
            // go into the message, since either of them may be the one to change.
            const auto seen = first.constFind(use.key);
            if (seen == first.cend())
                first.insert(use.key, use);
            else if (seen->english != use.english)
                differing.append(u"%1: \"%2\" (%3) and \"%4\" (%5)"_s.arg(
                    use.key, seen->english, seen->where, use.english, use.where));
        }
        QVERIFY2(differing.isEmpty(), qPrintable(listed(differing)));
    }

    // Each German entry carries the English text for its translator; where the kit uses the key,
    // that text is the kit's English default, so a changed default shows up here.
    void germanEntriesNameTheirEnglishText()
    {
        QStringList faults;
        for (auto it = m_source.cbegin(); it != m_source.cend(); ++it) {
            if (!it->hasEnglish)
                faults.append(it.key() + u": no <extracomment> with the English text"_s);
        }
        for (const Use &use : std::as_const(m_uses)) {
            const auto entry = m_source.constFind(use.key);
            // Keys without an entry are passed over here because
            // everyKeyTheKitUsesHasAGermanEntry() reports them, and entries without English text
            // were listed by the loop above.
            if (entry != m_source.cend() && entry->hasEnglish && entry->english != use.english)
                faults.append(u"%1: the table says \"%2\", %3 says \"%4\""_s.arg(
                    use.key, entry->english, use.where, use.english));
        }
        // QHash has no fixed order, so sorting keeps the message the same from run to run.
        faults.sort();
        QVERIFY2(faults.isEmpty(), qPrintable(listed(faults)));
    }

    void germanKeepsThePlaceholdersOfEnglish()
    {
        QStringList faults;
        for (auto it = m_source.cbegin(); it != m_source.cend(); ++it) {
            const QString translated = german(it.key());
            // The key comes from the XML, so an empty answer means that the compiled table lacks
            // it. Comparing placeholders would only add a second, less clear fault.
            if (translated.isEmpty()) {
                faults.append(it.key() + u": not in the compiled table"_s);
                continue;
            }
            const QStringList english = placeholders(it->english);
            const QStringList ours = placeholders(translated);
            // The lists are compared in order, so %@ and %lld exchanged in the German text are a
            // fault even if both are there.
            if (english != ours)
                faults.append(u"%1: English has [%2], German [%3]"_s.arg(
                    it.key(), english.join(u", "_s), ours.join(u", "_s)));
        }
        faults.sort();
        QVERIFY2(faults.isEmpty(), qPrintable(listed(faults)));
    }

    // The English texts a user sees, exactly, whatever the German table holds.
    void englishStaysAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The rows fetch their texts while the table is being filled, so the locale has to be set
        // before the first of them. The test itself then only compares two finished strings.
        Localized::setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        const Localized &l = *Localized::instance();
        QTest::newRow("one car") << l.totalFilteredResults(1) << u"1 cars available"_s;
        QTest::newRow("one door") << l.vehicleSpecLabelDoorCount(1) << u"1 doors"_s;
        QTest::newRow("one day") << l.resultsFromPriceLabel(1) << u"Price for 1 days"_s;
        QTest::newRow("pay later")
            << l.checkoutPageTotalPriceLabelPostpay(1) << u"Pay later for 1 days"_s;
        QTest::newRow("vendor app") << l.vendorBookedApp(u"Rhea"_s) << u"Download the Rheaapp"_s;
        // The blank at the end is part of the text, since a link text is joined directly to it, as
        // germanReadsInTheKit() does.
        QTest::newRow("trailing blank")
            << Localized::text("sortDisclosureText", "Read more about ") << u"Read more about "_s;
        QTest::newRow("privacy sentence")
            << plainText(privacySentence(ConsentPieces::localized(u"Rhea"_s), true))
            << u"I agree to the RheaPrivacy Policy and Tarvo Privacy Policy on the handling of "
               "my personal data."_s;
    }

    void englishStaysAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // The English the table records, for texts whose screens need not be built yet.
    void englishOfTableOnlyKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("english");
        QTest::newRow("id label") << u"confirmationPageBookingIDLabel"_s << u"Booking ID: "_s;
        QTest::newRow("plain apostrophe") << u"confirmationPageTitle"_s << u"You're all set"_s;
        QTest::newRow("leading blank") << u"optionsExtrasShowMoreButton"_s << u" + Show more"_s;
        QTest::newRow("no full stop") << u"checkoutPageSummaryPostPayInfoTitle"_s
                                      << u"Pay on arrival when you pick up your vehicle"_s;
        // This row and the next differ only in the case of one letter, which keeps the two keys
        // from being given one common text.
        QTest::newRow("capital R") << u"rentalScreenTitle"_s << u"Your Rental"_s;
        QTest::newRow("small r") << u"summaryTotalHeading"_s << u"Your rental"_s;
    }

    void englishOfTableOnlyKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, english);
        // Checked first because value() returns an empty entry for an unknown key, and the failure
        // would then look like a wrong text instead of a missing one.
        QVERIFY2(m_source.contains(key), qPrintable(key));
        QCOMPARE(m_source.value(key).english, english);
    }

    void germanReadsInTheKit()
    {
        // Affects the calls to Localized and the consent pieces below; german() reads its own
        // translator and does not depend on it.
        Localized::setLocale(QLocale(QLocale::German, QLocale::Germany));
        const Localized &l = *Localized::instance();
        QCOMPARE(l.totalFilteredResults(12), u"12 Fahrzeuge verfügbar"_s);
        QCOMPARE(l.searchBarDriversAgeCheckboxLabel(u"30"_s, u"69"_s),
                 u"Fahrer zwischen 30 und 69 Jahren"_s);
        // Blanks at either end of an entry survive the compiled table.
        QCOMPARE(german(u"confirmationPageBookingIDLabel"_s), u"Buchungsnummer: "_s);
        QCOMPARE(german(u"optionsExtrasShowMoreButton"_s), u" + Mehr anzeigen"_s);
        // The two parts are joined with nothing between them, so the blank between the words has
        // to come from the entries themselves.
        QCOMPARE(Localized::text("sortDisclosureText", "Read more about ")
                     + Localized::text("sortDisclosureLinkText", "how we recommend cars."),
                 u"Erfahren Sie mehr darüber, wie wir Fahrzeuge empfehlen."_s);
        // The consent sentences are assembled from the templates' single words after each link.
        const ConsentPieces pieces = ConsentPieces::localized(u"Rhea"_s);
        // With false the sentence about Tarvo's privacy policy follows the terms; with true, in
        // the next check, the text ends after the terms.
        QCOMPARE(plainText(termsSentence(pieces, false)),
                 u"Ich akzeptiere die Mietbedingungen von Rhea und Nutzungsbedingungen der "
                 "Tarvo-Plattform. Datenschutzerklärung von Tarvo mit Informationen zum Umgang "
                 "mit Ihren personenbezogenen Daten."_s);
        QCOMPARE(plainText(termsSentence(pieces, true)),
                 u"Ich akzeptiere die Mietbedingungen von Rhea und Nutzungsbedingungen der "
                 "Tarvo-Plattform."_s);
        QCOMPARE(plainText(privacySentence(pieces, true)),
                 u"Ich akzeptiere die Datenschutzerklärung von Rhea und Datenschutzerklärung von "
                 "Tarvo zum Umgang mit meinen personenbezogenen Daten."_s);
    }
};

// Only texts and files are involved, so a QCoreApplication is enough and the tests need no
// display.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
