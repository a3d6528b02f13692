#include "features/checkout/BrandColor.h"

#include <QTest>

class TestBrandColor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Read from the host's resources once, and the same value on every later read.
    void hostColourIsTheTint()
    {
        QCOMPARE(tarvo::BrandColor::brandPrimaryColor(), QColor(0x0B, 0x7A, 0x75));
        QCOMPARE(tarvo::BrandColor::create(nullptr, nullptr)->primary(), QColor(0x0B, 0x7A, 0x75));
    }
};

QTEST_MAIN(TestBrandColor)
#include "tst_brandcolor.moc"
