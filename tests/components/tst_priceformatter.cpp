/*
 * Checks the text that formattedPrice makes from a currency symbol and an amount. A data table
 * pairs inputs with exact expected strings, covering trailing zeros, rounding to two decimals,
 * signs and symbols, and one slot runs it for each row. A separate test repeats a formatting under
 * a C locale with a decimal comma.
 */
#include "components/PriceFormatter.h"

#include "TestEnvironment.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using tarvo::formattedPrice;

class TestPriceFormatter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formats_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");

        QTest::newRow("one trailing zero") << u"€"_s << 12.50 << u"€12.5"_s;
        QTest::newRow("whole amount") << u"€"_s << 12.00 << u"€12"_s;
        QTest::newRow("zeros of the integer part stay") << u"€"_s << 120.00 << u"€120"_s;
        // Dropping zeros from 100.00 has to stop at the point; going on into the integer part
        // would leave 1.
        QTest::newRow("hundred is not one") << u"€"_s << 100.0 << u"€100"_s;
        QTest::newRow("inner zero stays") << u"€"_s << 12.05 << u"€12.05"_s;
        QTest::newRow("zero") << u"€"_s << 0.0 << u"€0"_s;
        QTest::newRow("rounded to two decimals") << u"€"_s << 1234.567 << u"€1234.57"_s;
        QTest::newRow("no grouping") << u"$"_s << 1234567.5 << u"$1234567.5"_s;
        QTest::newRow("empty symbol") << QString() << 12.5 << u"12.5"_s;
        // Two decimals turn -0.001 into -0.00, and dropping the zeros and the point leaves -0.
        QTest::newRow("small negative keeps its sign") << u"€"_s << -0.001 << u"€-0"_s;
        QTest::newRow("negative after the symbol") << u"€"_s << -12.5 << u"€-12.5"_s;
        // printf rounds the exact binary value: 0.125 is a tie (to even), 2.675 lies below.
        QTest::newRow("binary tie like printf") << u"€"_s << 0.125 << u"€0.12"_s;
        // 0.375 is exact in binary, so it is a true tie between 0.37 and 0.38, and the even last
        // digit wins.
        QTest::newRow("tie rounding up like printf") << u"€"_s << 0.375 << u"€0.38"_s;
        QTest::newRow("just below a half") << u"€"_s << 2.675 << u"€2.67"_s;
        QTest::newRow("rounds up to a whole") << u"€"_s << 9.999 << u"€10"_s;
        // 49.9f widened to double is slightly above 49.9; rounding to two decimals hides the
        // difference.
        QTest::newRow("widened float from a slider") << u"£"_s << double(49.9f) << u"£49.9"_s;
        QTest::newRow("multi-letter symbol") << u"CHF "_s << 7.1 << u"CHF 7.1"_s;
    }
    void formats()
    {
        QFETCH(QString, symbol);
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(formattedPrice(symbol, amount), expected);
    }

    // A host that switches the C library to a comma locale still gets a point.
    void ignoresTheNumericLocale()
    {
        QString text;
        {
            tarvo::test::CommaNumericLocale comma;
            // Without a comma locale in force the comparison would pass without proving anything,
            // so the test is skipped.
            if (!comma.active())
                QSKIP("no comma locale to be had");
            text = formattedPrice(u"€"_s, 1234.5);
        }
        QCOMPARE(text, u"€1234.5"_s);
    }
};

QTEST_GUILESS_MAIN(TestPriceFormatter)
#include "tst_priceformatter.moc"
