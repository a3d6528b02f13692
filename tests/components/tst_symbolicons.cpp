#include "components/SymbolIcons.h"

#include <QFontDatabase>
#include <QFontInfo>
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

    // Compressed, the font would be unpacked on every start before its renamed copy is made.
    void bundledFontIsStoredUncompressed()
    {
        const QResource bundled(u":/Tarvo/fonts/materialdesignicons-webfont.ttf"_s);
        QVERIFY(bundled.isValid());
        QCOMPARE(bundled.compressionAlgorithm(), QResource::NoCompression);
    }

    // The system may hold the font's own family too (Debian installs it as web fonts as well),
    // and Qt then draws either copy. Under a family of its own, the icons come from the
    // bundled copy whatever else is installed.
    void iconsAreDrawnFromTheBundledFont()
    {
        const QString family = SymbolIcons::iconFontFamily();
        QCOMPARE(family, u"Tarvo Kit Symbol Font"_s);
        QFont font(family);
        font.setPixelSize(17);
        QCOMPARE(QFontInfo(font).family(), family);
        QCOMPARE(QRawFont::fromFont(font).familyName(), family);
    }

    // Only the four names that read as the family change (family, unique, full and PostScript
    // name), in both encodings: the glyphs and every other byte stay as they were.
    void renamingChangesOnlyTheFamilyNames()
    {
        const QByteArray original =
            QResource(u":/Tarvo/fonts/materialdesignicons-webfont.ttf"_s).uncompressedData();
        QVERIFY(original.contains("Material Design Icons"));
        const QByteArray renamed = SymbolIcons::renamedFont(original);
        QCOMPARE(renamed.size(), original.size());

        const auto utf16 = [](QByteArrayView latin1) {
            QByteArray wide;
            for (char c : latin1)
                wide.append('\0').append(c);
            return wide;
        };
        QCOMPARE(renamed.count("Tarvo Kit Symbol Font"), 4);
        QCOMPARE(renamed.count(utf16("Tarvo Kit Symbol Font")), 4);
        QCOMPARE(renamed.count("Material Design Icons"), 0);
        QCOMPARE(renamed.count(utf16("Material Design Icons")), 0);

        qsizetype changed = 0;
        for (qsizetype i = 0; i < original.size(); ++i)
            changed += renamed.at(i) != original.at(i);
        // Four names of 21 letters each, in the two encodings; a few letters are the same.
        QVERIFY(changed > 0 && changed <= 8 * 21);
    }

    void unreadableFontIsLeftAsItIs_data()
    {
        const QByteArray font =
            QResource(u":/Tarvo/fonts/materialdesignicons-webfont.ttf"_s).uncompressedData();
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a font") << QByteArray("Material Design Icons");
        QTest::newRow("cut in its table directory") << font.left(40);
        // The directory still names the table that holds the names, past the end.
        QTest::newRow("cut before its names") << font.left(font.indexOf("Material Design Icons"));
        QByteArray namesPastTheirTable = font;
        // Every name record's offset pushed past the end of the table.
        const qsizetype directory = namesPastTheirTable.indexOf("name");
        const auto at = [&](qsizetype i) { return quint8(namesPastTheirTable.at(i)); };
        const qsizetype table = qsizetype(at(directory + 8)) << 24 | at(directory + 9) << 16
                                | at(directory + 10) << 8 | at(directory + 11);
        const int records = at(table + 2) << 8 | at(table + 3);
        for (int r = 0; r < records; ++r) {
            namesPastTheirTable[table + 6 + 12 * r + 10] = char(0x7f);
            namesPastTheirTable[table + 6 + 12 * r + 11] = char(0xff);
        }
        QTest::newRow("names past their table") << namesPastTheirTable;
    }

    void unreadableFontIsLeftAsItIs()
    {
        QFETCH(QByteArray, input);
        QCOMPARE(SymbolIcons::renamedFont(input), input);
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
