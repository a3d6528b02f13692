// The demo's own texts that the kit shows: in the traveller's language where the demo has them,
// English elsewhere.

#include "HostTexts.h"
#include "PanelInStack.h"
#include "QuickHarness.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"

#include <QQuickItem>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;

class TestDemoTexts : public QObject
{
    Q_OBJECT

    QLocale m_locale;

private Q_SLOTS:
    void init() { m_locale = QLocale(); }
    void cleanup() { QLocale::setDefault(m_locale); }

    // The date sheet of a TarvoView in the host's StackView, with the demo's texts installed as
    // it installs them, for the language the application runs in.
    void dateSheetButtonSpeaksTheUiLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("button");
        QTest::newRow("German") << u"de_DE"_s << u"Zeitraum auswählen"_s;
        QTest::newRow("Austrian German") << u"de_AT"_s << u"Zeitraum auswählen"_s;
        QTest::newRow("English") << u"en_GB"_s << u"Select dates"_s;
        QTest::newRow("a language the demo lacks") << u"fr_FR"_s << u"Select dates"_s;
    }
    void dateSheetButtonSpeaksTheUiLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, button);
        QLocale::setDefault(QLocale(locale));
        const std::unique_ptr<QTranslator> hostTexts = demo::installHostTexts();
        QCOMPARE(hostTexts != nullptr, locale.startsWith(u"de"_s));

        test::IsolatedSettings settings;
        test::StandinFixture standin;
        test::QuickHarness harness;
        standin.routeEngine(harness.engine());
        QVERIFY(harness.create(test::tarvoViewInStack));
        QVERIFY(harness.showAndSettle());
        QVERIFY(harness.tap(u"pickupDateField"_s));
        QQuickItem *confirm = harness.waitFor(u"selectDatesButton"_s);
        QVERIFY(confirm);
        QCOMPARE(confirm->property("text").toString(), button);
        if (locale == u"de_DE"_s) {
            QVERIFY(harness.waitUntilStill());
            harness.screenshot(u"demo_date_sheet_de"_s);
        }
    }
};

QTEST_MAIN(TestDemoTexts)
#include "tst_demotexts.moc"
