#include "components/SymbolIcons.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QResource>
#include <QTest>

using namespace Qt::StringLiterals;
using tarvo::SymbolIcons;

class TestSymbolIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every name the screens use draws a glyph that the bundled font really has.
    void everyKnownNameHasAGlyphInTheFont()
    {
        const QString family = SymbolIcons::iconFontFamily();
        QVERIFY(QFontDatabase::families().contains(family));
        QFont font(family);
        font.setPixelSize(20);
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        const QStringList used = {
            u"xmark"_s,
            u"xmark.circle.fill"_s,
            u"chevron.down"_s,
            u"chevron.left"_s,
            u"info.circle"_s,
            u"info.bubble"_s,
            u"checkmark"_s,
            u"checkmark.circle"_s,
            u"checkmark.circle.fill"_s,
            u"checkmark.shield.fill"_s,
            u"arrow.forward"_s,
            u"arrow.backward"_s,
            u"arrow.left.arrow.right"_s,
            u"star.fill"_s,
            u"star.circle"_s,
            u"person"_s,
            u"person.fill"_s,
            u"gauge.high"_s,
            u"gauge.medium"_s,
            u"fuelpump"_s,
            u"fuelpump.fill"_s,
            u"engine.combustion.fill"_s,
            u"car"_s,
            u"door"_s,
            u"car.top.door.front.left.open"_s,
            u"airplane"_s,
            u"airplane.departure"_s,
            u"tram"_s,
            u"train.side.front.car"_s,
            u"building.columns"_s,
            u"mappin"_s,
            u"doc.text.fill"_s,
            u"square.and.arrow.down"_s,
            u"plus"_s,
            u"plus.rectangle"_s,
            u"minus.rectangle"_s,
            u"line.3.horizontal.decrease"_s,
            u"pencil"_s,
            u"globe"_s,
            u"creditcard"_s,
            u"calendar"_s,
            u"clock"_s,
            u"magnifyingglass"_s,
        };
        for (const QString &name : used) {
            QVERIFY2(SymbolIcons::isKnown(name), qPrintable(name));
            QVERIFY2(raw.supportsCharacter(char32_t(SymbolIcons::codepointFor(name))),
                     qPrintable(name));
        }
        for (const QString &name : SymbolIcons::knownNames())
            QVERIFY2(raw.supportsCharacter(char32_t(SymbolIcons::codepointFor(name))),
                     qPrintable(name));
    }

    // Compressed, the font would be registered from a copy on the heap, kept while the
    // application runs.
    void bundledFontIsStoredUncompressed()
    {
        const QResource bundled(u":/Tarvo/fonts/materialdesignicons-webfont.ttf"_s);
        QVERIFY(bundled.isValid());
        QCOMPARE(bundled.compressionAlgorithm(), QResource::NoCompression);
    }

    void glyphIsOneCharacterOfThePrivateUseArea()
    {
        const QString glyph = SymbolIcons::glyphFor(u"xmark"_s);
        QCOMPARE(glyph.toUcs4().size(), 1);
        QVERIFY(glyph.toUcs4().constFirst() >= 0xF000);
    }

    // An unknown name draws nothing (never its own text) and is reported once.
    void unknownNameIsEmptyAndLoggedOnce()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"No icon for the symbol name.*"
                                                              "sparkles.rectangle"_s));
        QCOMPARE(SymbolIcons::glyphFor(u"sparkles.rectangle"_s), QString());
        QTest::failOnWarning(QRegularExpression(u"sparkles"_s));
        QCOMPARE(SymbolIcons::glyphFor(u"sparkles.rectangle"_s), QString());
    }
};

QTEST_MAIN(TestSymbolIcons)
#include "tst_symbolicons.moc"
