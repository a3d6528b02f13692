#include "components/Hyphenation.h"

#include "QuickHarness.h"

#include <QFile>
#include <QFontMetricsF>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using tarvo::Hyphenation;

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);

// The text with every soft hyphen shown as "-", to read the tables below.
QString shown(const QString &text)
{
    QString s = text;
    return s.replace(Hyphenation::softHyphen, u'-');
}

} // namespace

class TestHyphenation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!Hyphenation::isAvailable(english))
            QSKIP("the English hyphenation patterns (hyphen-en-us) are not installed");
    }

    // The first frame waits for no patterns: a text that asks for them before its window has
    // drawn shows as it is, and once the window has drawn they are read on a worker and the
    // text laid out again with its hyphens, whether it hyphenates its every word or only those
    // too wide for it. First of the tests: no window has drawn before its first row.
    void patternsAreReadAfterTheFirstFrame_data()
    {
        QTest::addColumn<bool>("onlyWordsTooWide");
        QTest::addColumn<int>("width"); // the text's, the window's

        QTest::newRow("every word") << false << 200;
        QTest::newRow("only a word too wide") << true << 60;
    }
    void patternsAreReadAfterTheFirstFrame()
    {
        QFETCH(bool, onlyWordsTooWide);
        QFETCH(int, width);

        QTemporaryDir patterns;
        QVERIFY(QFile::copy(u"/usr/share/hyphen/hyph_en_US.dic"_s,
                            patterns.filePath(u"hyph_en_US.dic"_s)));
        Hyphenation::setPatternDirectory(patterns.path());
        const auto restore =
            qScopeGuard([] { Hyphenation::setPatternDirectory(u"/usr/share/hyphen"_s); });

        tarvo::test::QuickHarness harness({width, 200});
        QObject *text = harness.create("import Tarvo\n"
                                       "HyphenableText { sourceText: 'internationalization'; "
                                       "locale: Qt.locale('en_US') }",
                                       {{u"onlyWordsTooWide"_s, onlyWordsTooWide}});
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), u"internationalization"_s);
        QVERIFY(Hyphenation::instance()->isReading());

        QVERIFY(harness.showAndSettle());
        QTRY_COMPARE(text->property("text").toString(),
                     Hyphenation::hyphenate(u"internationalization"_s, 0, english));
        QVERIFY(!Hyphenation::instance()->isReading());
    }

    // The harness's wait for a still screen: the time patterns take to read is not the screen's.
    // Patterns that come long after the wait's time lay the text out again, and the wait then
    // looks at the screen until it rests, not giving up at the first look after the read. The
    // patterns come through a pipe, so the read lasts as long as the test has it last.
    void stillnessOutlastsAReadLongerThanItsTime()
    {
        QTemporaryDir patterns;
        const QString file = patterns.filePath(u"hyph_en_US.dic"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        Hyphenation::setPatternDirectory(patterns.path());
        const auto restore =
            qScopeGuard([] { Hyphenation::setPatternDirectory(u"/usr/share/hyphen"_s); });
        // Never blocks: the pipe opens only while the reader is there, waiting in its own open
        // for a writer, and the few patterns fit in its buffer.
        bool delivered = false;
        const auto deliver = [&file, &delivered] {
            if (delivered)
                return;
            const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
            QFile pipe;
            delivered = fd >= 0 && pipe.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
                        && pipe.write("UTF-8\n1na\n1tio\n1za\n") > 0;
        };
        // A read left waiting for its patterns would keep the test from quitting.
        const auto release = qScopeGuard([&deliver, &delivered] {
            const bool released = QTest::qWaitFor([&] {
                deliver();
                return delivered || !Hyphenation::instance()->isReading();
            });
            if (!released)
                qWarning("the read of the patterns is left waiting for them");
        });

        tarvo::test::QuickHarness harness({200, 200});
        QObject *text = harness.create("import Tarvo\n"
                                       "HyphenableText { sourceText: 'internationalization'; "
                                       "locale: Qt.locale('en_US'); font.pixelSize: 40 }");
        QVERIFY(text);
        QVERIFY(harness.showAndSettle());
        QTRY_VERIFY(Hyphenation::instance()->isReading());
        const QImage unhyphenated = harness.grab();

        constexpr int timeout = 1000;
        QTimer later;
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, deliver);
        later.start(timeout * 5 / 2);
        QVERIFY(harness.waitUntilStill(timeout));
        QVERIFY(delivered);
        QVERIFY(!Hyphenation::instance()->isReading());
        const QString hyphenated = Hyphenation::hyphenate(u"internationalization"_s, 0, english);
        QVERIFY(hyphenated.contains(Hyphenation::softHyphen));
        QCOMPARE(text->property("text").toString(), hyphenated);
        QVERIFY(harness.grab() != unhyphenated);
    }

    void hyphenates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minimumWordLength");
        QTest::addColumn<QString>("expected");

        QTest::newRow("several points in order, none at the end")
            << u"hyphenation"_s << 0 << u"hy-phen-ation"_s;
        QTest::newRow("every word with zero minimum")
            << u"international optional"_s << 0 << u"in-ter-na-tional op-tional"_s;
        QTest::newRow("two spaces kept")
            << u"optional  optional"_s << 0 << u"op-tional  op-tional"_s;
        QTest::newRow("leading and trailing spaces kept")
            << u"  optional "_s << 0 << u"  op-tional "_s;
        QTest::newRow("only spaces") << u"   "_s << 0 << u"   "_s;
        QTest::newRow("short word below the minimum stays")
            << u"optional hyphenation"_s << 10 << u"optional hy-phen-ation"_s;
        QTest::newRow("minimum counts characters, equal is treated")
            << u"optional"_s << 8 << u"op-tional"_s;
        QTest::newRow("capitals keep their case") << u"Hyphenation"_s << 0 << u"Hy-phen-ation"_s;
        QTest::newRow("punctuation around a word") << u"(optional),"_s << 0 << u"(op-tional),"_s;
        QTest::newRow("a tab between words kept")
            << u"optional\toptional"_s << 0 << u"op-tional\top-tional"_s;
        QTest::newRow("a word's length ends at a tab")
            << u"optional\thyphenation"_s << 10 << u"optional\thy-phen-ation"_s;
        QTest::newRow("a no-break space holds a word together")
            << u"optional\u00a0hyphenation"_s << 20 << u"op-tional\u00a0hy-phen-ation"_s;
        QTest::newRow("empty text") << QString() << 0 << QString();
    }
    void hyphenates()
    {
        QFETCH(QString, text);
        QFETCH(int, minimumWordLength);
        QFETCH(QString, expected);
        QCOMPARE(shown(Hyphenation::hyphenate(text, minimumWordLength, english)), expected);
    }

    // A word is what lies between the white space a line may break at: spaces, tabs, line
    // breaks and the typographic spaces, but no no-break space, which holds its neighbours on one
    // line. The layouts measure the hyphenation's words (WordMetrics), and a text as wide as its
    // widest word wraps at its white space alone.
    void wordsAreWhatLinesBreakBetween_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("spaces") << u" Drop-off car  to "_s
                                << QStringList{u"Drop-off"_s, u"car"_s, u"to"_s};
        QTest::newRow("a tab") << u"Abholort\tR\u00fcckgabeort"_s
                               << QStringList{u"Abholort"_s, u"R\u00fcckgabeort"_s};
        QTest::newRow("a line break")
            << u"Abholdatum\nUhrzeit"_s << QStringList{u"Abholdatum"_s, u"Uhrzeit"_s};
        QTest::newRow("an en space")
            << u"Abholdatum\u2002Uhrzeit"_s << QStringList{u"Abholdatum"_s, u"Uhrzeit"_s};
        QTest::newRow("no-break spaces") << u"Mo.\u00a014.\u00a0Dez. 10:00"_s
                                         << QStringList{u"Mo.\u00a014.\u00a0Dez."_s, u"10:00"_s};
        QTest::newRow("narrow no-break spaces")
            << u"12\u202f345\u202f678 km"_s << QStringList{u"12\u202f345\u202f678"_s, u"km"_s};
        QTest::newRow("figure spaces")
            << u"1\u2007234\u2007567 EUR"_s << QStringList{u"1\u2007234\u2007567"_s, u"EUR"_s};
        QTest::newRow("white space alone") << u" \t "_s << QStringList{};
        QTest::newRow("nothing") << QString() << QStringList{};
    }
    void wordsAreWhatLinesBreakBetween()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        for (const QStringView word : Hyphenation::words(text))
            found.append(word.toString());
        QCOMPARE(found, words);

        tarvo::test::QuickHarness harness;
        QObject *metrics = harness.create("import QtQuick\nimport Tarvo\n"
                                          "WordMetrics { font.pixelSize: 20 }");
        QVERIFY(metrics);
        double measured = -1;
        QVERIFY(QMetaObject::invokeMethod(metrics, "widestWord", Q_RETURN_ARG(double, measured),
                                          Q_ARG(QString, text)));
        const QFont font = metrics->property("font").value<QFont>();
        qreal widest = 0;
        for (const QString &word : std::as_const(words))
            widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(word));
        QCOMPARE(measured, widest);

        QTextLayout layout(text, font);
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widest + 0.5);
            const qsizetype end = line.textStart() + line.textLength();
            const QChar last = end > 0 ? text.at(end - 1) : QChar();
            // After a hyphen ("Drop-off") a line breaks no word either.
            QVERIFY2(end == text.size() || last == u'-'
                         || (last.isSpace() && last != QChar::Nbsp && last != QChar(0x2007)
                             && last != QChar(0x202f)),
                     qPrintable(u"a line ends at \"%1\""_s.arg(text.left(end))));
        }
        layout.endLayout();
    }

    // Patterns that come in Latin-1 (German's do) take the word in Latin-1, umlauts and sharp s
    // included; a letter outside Latin-1 leaves its word alone.
    void hyphenatesLatin1Patterns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("compound") << u"Schutzoptionen"_s << u"Schutz-op-tio-nen"_s;
        QTest::newRow("umlaut") << u"R\u00fcckgabedatum"_s << u"R\u00fcck-ga-be-da-tum"_s;
        QTest::newRow("sharp s") << u"Stra\u00dfenverkehr"_s << u"Stra-\u00dfen-ver-kehr"_s;
        QTest::newRow("no lone letter between two breaks")
            << u"Informationen"_s << u"In-for-ma-tio-nen"_s;
        QTest::newRow("letter outside Latin-1")
            << u"Informationen\u0107"_s << u"Informationen\u0107"_s;
    }
    void hyphenatesLatin1Patterns()
    {
        const QLocale german(QLocale::German, QLocale::Germany);
        if (!Hyphenation::isAvailable(german))
            QSKIP("the German hyphenation patterns (hyphen-de) are not installed");
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(shown(Hyphenation::hyphenate(text, 0, german)), expected);
    }

    void localeWithoutPatternsLeavesTextAlone_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("Klingon-free Zulu") << QLocale(QLocale::Zulu, QLocale::SouthAfrica);
    }
    void localeWithoutPatternsLeavesTextAlone()
    {
        QFETCH(QLocale, locale);
        const QString text = u"  hyphenation  international "_s;
        QCOMPARE(Hyphenation::hyphenate(text, 0, locale), text);
    }

    // Soft hyphens only between grapheme clusters: never between a letter and its combining
    // mark, never inside a surrogate pair; removing them gives back the input exactly.
    void insertsOnlyAtGraphemeBoundaries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("combining marks") << u"inte\u0301rnatio\u0308nalization"_s;
        QTest::newRow("precomposed accents") << u"r\u00e9sum\u00e9 international"_s;
        QTest::newRow("astral letters") << u"in\U0001D41Dernational"_s;
        QTest::newRow("emoji inside") << u"inter\U0001F697national"_s;
        QTest::newRow("digits and letters") << u"abc123internationalization456"_s;
    }
    void insertsOnlyAtGraphemeBoundaries()
    {
        QFETCH(QString, text);
        const QString result = Hyphenation::hyphenate(text, 0, english);
        QString stripped = result;
        stripped.remove(Hyphenation::softHyphen);
        QCOMPARE(stripped, text);

        qsizetype offset = 0; // soft hyphens seen so far
        for (qsizetype i = 0; i < result.size(); ++i) {
            if (result.at(i) != Hyphenation::softHyphen)
                continue;
            const qsizetype at = i - offset++;
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
            graphemes.setPosition(at);
            QVERIFY2(graphemes.isAtBoundary(), qPrintable(u"break at %1"_s.arg(at)));
            QVERIFY(at > 0 && at < text.size());
            QVERIFY(text.at(at - 1) != u' ' && text.at(at) != u' ');
        }
    }

    // A text that hyphenates only the words too wide reads the patterns once a word is wider
    // than its line; a screen whose words all fit reads none. Where they were read shows
    // once their file is gone: the locale has patterns then only if they were read before.
    void patternsReadOnlyOnceATextNeedsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lineHolds"); // the line is as wide as this text
        QTest::addColumn<bool>("hyphenated");

        QTest::newRow("a text that fits its line")
            << u"Drop-off car to a different location"_s
            << u"Drop-off car to a different location mm"_s << false;
        QTest::newRow("a text that wraps at its spaces")
            << u"Drop-off car to a different location"_s << u"Drop-off car"_s << false;
        QTest::newRow("the width not known yet") << u"internationalization"_s << QString() << false;
        QTest::newRow("a word wider than its line")
            << u"internationalization"_s << u"international"_s << true;
    }
    void patternsReadOnlyOnceATextNeedsThem()
    {
        QFETCH(QString, text);
        QFETCH(QString, lineHolds);
        QFETCH(bool, hyphenated);

        QTemporaryDir patterns;
        const QString file = patterns.filePath(u"hyph_en_US.dic"_s);
        QVERIFY(QFile::copy(u"/usr/share/hyphen/hyph_en_US.dic"_s, file));
        Hyphenation::setPatternDirectory(patterns.path());
        const auto restore =
            qScopeGuard([] { Hyphenation::setPatternDirectory(u"/usr/share/hyphen"_s); });
        const QFont font;
        const qreal width = QFontMetricsF(font).horizontalAdvance(lineHolds);
        const QString result = Hyphenation::hyphenateToFit(text, font, width, english);
        QVERIFY(QFile::remove(file));
        QCOMPARE(Hyphenation::isAvailable(english), hyphenated);

        // What the text shows is what it showed when the patterns were read at once.
        Hyphenation::setPatternDirectory(u"/usr/share/hyphen"_s);
        QCOMPARE(result, hyphenated ? Hyphenation::hyphenate(text, 0, english) : text);
    }

    void combiningMarkStaysWithItsLetter()
    {
        // "internationalization" with a mark on every vowel still breaks, but never before a mark.
        const QString text = u"inte\u0301rnationalization"_s;
        const QString result = Hyphenation::hyphenate(text, 0, english);
        QVERIFY(result.contains(Hyphenation::softHyphen));
        QVERIFY(!result.contains(QString(Hyphenation::softHyphen) + QChar(0x0301)));
    }
};

// The widths of the texts are measured in a font.
QTEST_MAIN(TestHyphenation)
#include "tst_hyphenation.moc"
