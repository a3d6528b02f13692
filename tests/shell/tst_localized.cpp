#include "shell/Localized.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>

using namespace Qt::StringLiterals;
using namespace tarvo;

class TestLocalized : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Localized::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void englishDefaults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const Localized &l = *Localized::instance();
        QTest::newRow("privacy link")
            << l.termsAndConditionsLinksVendorPrivacyPolicyLink(u"Rhea "_s)
            << u"Rhea Privacy Policy"_s;
        QTest::newRow("doors") << l.vehicleSpecLabelDoorCount(1) << u"1 doors"_s;
        QTest::newRow("seats") << l.vehicleSpecLabelPassenger(5) << u"5 seats"_s;
        QTest::newRow("results from price") << l.resultsFromPriceLabel(3) << u"Price for 3 days"_s;
        QTest::newRow("postpay") << l.checkoutPageTotalPriceLabelPostpay(7)
                                 << u"Pay later for 7 days"_s;
        QTest::newRow("filtered") << l.totalFilteredResults(42) << u"42 cars available"_s;
        QTest::newRow("summary from price")
            << l.summaryTotalFromPriceLabel(-2) << u"Price for -2 days"_s;
        QTest::newRow("confirmation")
            << l.confirmationPageTitleSubText(u"ana@example.test"_s)
            << u"We\u2019re sending your confirmation email to <strong>ana@example.test</strong>"_s;
        QTest::newRow("booked app") << l.vendorBookedApp(u"Rhea"_s) << u"Download the Rheaapp"_s;
        QTest::newRow("drivers age") << l.searchBarDriversAgeCheckboxLabel(u"30"_s, u"69"_s)
                                     << u"Driver aged between 30- 69"_s;
        QTest::newRow("selected") << l.vendorSelectedTitle(u"Rhea"_s)
                                  << u"Supplied by Rheafor you"_s;
        QTest::newRow("vendor terms")
            << l.termsAndConditionsLinksVendorTermsAndConditions(u"Rhea"_s)
            << u"Rheaterms and conditions"_s;
        QTest::newRow("plain text")
            << Localized::text("searchBarSearchButton", "Search") << u"Search"_s;
    }

    void englishDefaults()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void argumentsAreInsertedInOnePass()
    {
        const Localized &l = *Localized::instance();
        QCOMPARE(l.vendorSelectedTitle(u"%@ and %lld "_s), u"Supplied by %@ and %lld for you"_s);
        QCOMPARE(l.searchBarDriversAgeCheckboxLabel(u"%@"_s, u"69"_s),
                 u"Driver aged between %@- 69"_s);
        QCOMPARE(Localized::format(u"%1 %@ %%"_s, {u"x"_s}), u"%1 x %"_s);
    }

    void markupArgumentIsEscaped()
    {
        QCOMPARE(Localized::instance()->confirmationPageTitleSubText(u"<img src=x>&"_s),
                 u"We\u2019re sending your confirmation email to "
                 "<strong>&lt;img src=x&gt;&amp;</strong>"_s);
    }

    void kitTableTranslatesItsOwnKeys()
    {
        Localized::setLocale(QLocale(QLocale::German, QLocale::Germany));
        const Localized &l = *Localized::instance();
        QCOMPARE(Localized::text("searchBarSearchButton", "Search"), u"Suchen"_s);
        QCOMPARE(l.vehicleSpecLabelDoorCount(4), u"4 Türen"_s);
        // Two keys share one English default but are translated apart.
        QCOMPARE(l.resultsFromPriceLabel(3), u"Preis für 3 Tage"_s);
        QCOMPARE(l.summaryTotalFromPriceLabel(3), u"Gesamtpreis für 3 Tage"_s);
        QCOMPARE(l.vendorBookedApp(u"Rhea"_s), u"Rhea App herunterladen"_s);
        // A key the table lacks falls back to English, never to the key.
        QCOMPARE(Localized::text("noSuchKey", "Fallback"), u"Fallback"_s);
    }

    // A text is made in the default locale of that moment: the texts follow QLocale::setDefault
    // back and forth, and a locale given to setLocale holds until the default changes again.
    void textsFollowTheDefaultLocale()
    {
        const QLocale before;
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        const Localized &l = *Localized::instance();
        // With the language they are in, by which the kit's words break.
        const auto texts = [&l] {
            return QStringList{Localized::text("searchBarSearchButton", "Search"),
                               l.tr(u"searchBarSearchButton"_s, u"Search"_s),
                               l.vehicleSpecLabelDoorCount(4),
                               QLocale::languageToCode(l.language().language())};
        };
        const QStringList german{u"Suchen"_s, u"Suchen"_s, u"4 Türen"_s, u"de"_s};
        const QStringList english{u"Search"_s, u"Search"_s, u"4 doors"_s, u"en"_s};

        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(texts(), german);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(texts(), english);
        // German of another country reads the German table.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
        QCOMPARE(texts(), german);

        Localized::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(texts(), english);
        QCOMPARE(texts(), english);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(texts(), german);
        // A language without a table of its own reads English.
        QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
        QCOMPARE(texts(), english);
    }

    void hostTableReachesOnlyKeyFromTextLookups()
    {
        // A host translator that would translate the kit's keys if the kit consulted it.
        class HostTranslator : public QTranslator
        {
        public:
            bool isEmpty() const override { return false; }
            QString translate(const char *context, const char *source, const char *,
                              int) const override
            {
                if (qstrcmp(context, "Localizable") != 0)
                    return {};
                if (qstrcmp(source, "Select Time") == 0)
                    return u"Choose a time"_s;
                if (qstrcmp(source, "searchBarSearchButton") == 0)
                    return u"HOST"_s;
                return {};
            }
        } host;
        QCoreApplication::installTranslator(&host);
        QCOMPARE(Localized::text("searchBarSearchButton", "Search"), u"Search"_s);
        QCOMPARE(Localized::hostText(u"Select Time"_s), u"Choose a time"_s);
        QCOMPARE(Localized::hostText(u"Select dates"_s), u"Select dates"_s);
        QCoreApplication::removeTranslator(&host);
    }
};

QTEST_GUILESS_MAIN(TestLocalized)
#include "tst_localized.moc"
