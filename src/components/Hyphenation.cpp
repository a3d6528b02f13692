#include "Hyphenation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTextBoundaryFinder>
#include <QThreadPool>

#include <hyphen.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

struct DictionaryDeleter
{
    void operator()(HyphenDict *dict) const { hnj_hyphen_free(dict); }
};
using Dictionary = std::unique_ptr<HyphenDict, DictionaryDeleter>;

// The state below is never destroyed: the reader, which quitting waits for, may still use it as
// the process ends.
QMutex &mutex()
{
    static auto *m = new QMutex;
    return *m;
}

QString &patternDirectory()
{
    static auto *dir = new QString(u"/usr/share/hyphen"_s);
    return *dir;
}

// Loaded dictionaries by locale name; null where the locale has none. Guarded by mutex().
QHash<QString, std::shared_ptr<HyphenDict>> &dictionaries()
{
    static auto *cache = new QHash<QString, std::shared_ptr<HyphenDict>>;
    return *cache;
}

// The kit's own reader of patterns, one language at a time: a language's patterns take seconds
// to read (German's are a megabyte), which a thread of the host's global pool should not be
// held for. Quitting waits for every read asked for, the one under way and those queued behind
// it, as it waits for the global pool's work: a read broken off would leave libhyphen's tables
// half made.
struct PatternReader : QThreadPool
{
    PatternReader() { setMaxThreadCount(1); }
};

QThreadPool &patternReader()
{
    static PatternReader reader;
    return reader;
}

QString patternFileFor(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return {};
    const QDir dir(patternDirectory());
    const QString name = locale.name(); // "en_US"
    const QString language = name.section(u'_', 0, 0);
    for (const QString &candidate : {name, language}) {
        const QString file = dir.filePath(u"hyph_"_s + candidate + u".dic"_s);
        if (QFile::exists(file))
            return file;
    }
    // Any region of the language, for a locale whose own region has no patterns.
    const QStringList others =
        dir.entryList({u"hyph_"_s + language + u"_*.dic"_s}, QDir::Files, QDir::Name);
    return others.isEmpty() ? QString() : dir.filePath(others.constFirst());
}

// Patterns in ISO 8859-1, as the Western European languages' patterns come (German's among
// them): one byte a letter, so they take the word in Latin-1 where UTF-8 patterns take UTF-8.
bool isLatin1(const HyphenDict *dict)
{
    const QByteArray name = QByteArray(dict->cset).trimmed().toUpper().replace('-', "");
    return name == "ISO88591" || name == "LATIN1";
}

// The patterns of `locale` if they have been read; nothing otherwise.
std::optional<std::shared_ptr<HyphenDict>> readDictionaryOf(const QLocale &locale)
{
    QMutexLocker lock(&mutex());
    const auto &cache = dictionaries();
    const auto it = cache.constFind(locale.name());
    if (it == cache.constEnd())
        return std::nullopt;
    return *it;
}

// Reads the patterns of `locale` once. The lock is not held while reading, so that a thread
// that only looks for read patterns never waits for a read under way elsewhere; of two threads
// that read the same patterns at once, the first to finish keeps its copy.
std::shared_ptr<HyphenDict> dictionaryFor(const QLocale &locale)
{
    if (auto read = readDictionaryOf(locale))
        return *read;
    QString file;
    {
        QMutexLocker lock(&mutex());
        file = patternFileFor(locale);
    }
    std::shared_ptr<HyphenDict> dict;
    if (!file.isEmpty()) {
        if (HyphenDict *loaded = hnj_hyphen_load(QFile::encodeName(file).constData());
            loaded && (loaded->utf8 || isLatin1(loaded)))
            dict.reset(loaded, DictionaryDeleter{});
        else if (loaded)
            hnj_hyphen_free(loaded); // other 8-bit code pages: not worth a table each
    }
    QMutexLocker lock(&mutex());
    auto &cache = dictionaries();
    auto it = cache.find(locale.name());
    if (it == cache.end())
        it = cache.insert(locale.name(), std::move(dict));
    return *it;
}

// Break positions (UTF-16 indexes into `run`, strictly inside it) of one run of letters.
QList<qsizetype> breaksInRun(HyphenDict *dict, QStringView run)
{
    // The patterns are lower case and count code points; keep where each code point began.
    QString lowered;
    QList<qsizetype> origin; // per code point of `lowered`: index in `run`
    for (qsizetype i = 0; i < run.size();) {
        const bool pair =
            run[i].isHighSurrogate() && i + 1 < run.size() && run[i + 1].isLowSurrogate();
        const char32_t cp = pair ? QChar::surrogateToUcs4(run[i], run[i + 1]) : run[i].unicode();
        const qsizetype width = pair ? 2 : 1;
        const QString lower = QString::fromUcs4(&cp, 1).toLower();
        for (const uint c : lower.toUcs4()) {
            const char32_t c32 = c;
            lowered.append(QString::fromUcs4(&c32, 1));
            origin.append(i);
        }
        i += width;
    }
    QByteArray encoded;
    if (dict->utf8) {
        encoded = lowered.toUtf8();
    } else {
        // A letter Latin-1 lacks has no pattern there: the run is not hyphenated.
        for (const QChar c : std::as_const(lowered)) {
            if (c.unicode() > 0xff)
                return {};
        }
        encoded = lowered.toLatin1();
    }
    QByteArray hyphens(encoded.size() + 5, '\0');
    char **rep = nullptr;
    int *pos = nullptr;
    int *cut = nullptr;
    // The distances from the word's ends and from a compound's parts that the patterns ask for
    // (zero: the patterns' own); without them, compound patterns leave one-letter pieces.
    const int failed = hnj_hyphen_hyphenate3(dict, encoded.constData(), int(encoded.size()),
                                             hyphens.data(), nullptr, &rep, &pos, &cut, 0, 0, 0, 0);
    QList<qsizetype> breaks;
    qsizetype lastPoint = -2; // code point index of the last break
    for (qsizetype cp = 0; !failed && cp + 1 < origin.size(); ++cp) {
        // A non-standard break (one that changes letters) cannot be a soft hyphen.
        const bool changesLetters = rep && rep[cp];
        if ((hyphens[cp] & 1) && !changesLetters) {
            const qsizetype at = origin[cp + 1];
            if (at <= 0 || at >= run.size() || (!breaks.isEmpty() && breaks.constLast() == at))
                continue;
            // Compound patterns break at the parts and, a level down, inside them, each beside
            // the other's break at times ("Schut-z-op-tio-nen"): a lone letter between two
            // breaks goes with the part before it.
            if (dict->nextlevel && cp == lastPoint + 1 && !breaks.isEmpty())
                breaks.removeLast();
            breaks.append(at);
            lastPoint = cp;
        }
    }
    if (rep) {
        // libhyphen sizes these by the byte length of the word.
        for (qsizetype i = 0; i < encoded.size(); ++i)
            std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    return breaks;
}

// The words of `text` (by index in Hyphenation::words()) that are wider in `font` than `width`:
// the words a line cannot hold, the only ones that need patterns. None while the width is not
// known (zero). A pixel to spare: the text item may round its glyphs' advances differently. A
// text that holds its line is measured once: most texts never need patterns, which are read
// only once a word does.
QList<qsizetype> wordsTooWide(const QString &text, const QFont &font, qreal width)
{
    const QFontMetricsF metrics(font);
    if (width <= 0 || metrics.horizontalAdvance(text) <= width - 1)
        return {};
    QList<qsizetype> tooWide;
    const QList<QStringView> words = Hyphenation::words(text);
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (metrics.horizontalAdvance(words.at(i).toString()) > width - 1)
            tooWide.append(i);
    }
    return tooWide;
}

// `text` with each of its words replaced by what `change` makes of it (given the word and its
// index), the white space between them as it was.
template<typename Change>
QString changeWords(const QString &text, Change change)
{
    QString changed;
    qsizetype done = 0;
    const QList<QStringView> words = Hyphenation::words(text);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const qsizetype start = words.at(i).data() - text.constData();
        changed += QStringView(text).sliced(done, start - done);
        changed += change(words.at(i), i);
        done = start + words.at(i).size();
    }
    changed += QStringView(text).sliced(done);
    return changed;
}

} // namespace

Hyphenation *Hyphenation::instance()
{
    static Hyphenation *h = [] {
        auto *o = new Hyphenation;
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return h;
}

Hyphenation *Hyphenation::create(QQmlEngine *engine, QJSEngine *)
{
    Hyphenation *hyphenation = instance();
    hyphenation->m_engines.removeAll(nullptr);
    if (!hyphenation->m_engines.contains(engine))
        hyphenation->m_engines.append(engine);
    return hyphenation;
}

QList<QStringView> Hyphenation::words(QStringView text)
{
    // A no-break space holds its neighbours on one line, as the text's layout keeps them.
    const auto lineMayBreakAt = [](QChar c) {
        return c.isSpace() && c != QChar::Nbsp && c != QChar(0x2007) && c != QChar(0x202F);
    };
    QList<QStringView> found;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool inWord = i < text.size() && !lineMayBreakAt(text.at(i));
        if (inWord && start < 0) {
            start = i;
        } else if (!inWord && start >= 0) {
            found.append(text.sliced(start, i - start));
            start = -1;
        }
    }
    return found;
}

qreal Hyphenation::widestWord(const QString &text, const QFont &font) const
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QStringView word : words(text))
        widest = std::max(widest, metrics.horizontalAdvance(word.toString()));
    return widest;
}

void Hyphenation::dependOnRevision() const
{
    static const QMetaProperty revision =
        staticMetaObject.property(staticMetaObject.indexOfProperty("revision"));
    for (const QPointer<QQmlEngine> &engine : m_engines) {
        if (engine)
            engine->captureProperty(const_cast<Hyphenation *>(this), revision);
    }
}

void Hyphenation::setPatternDirectory(const QString &path)
{
    QMutexLocker lock(&mutex());
    patternDirectory() = path;
    dictionaries().clear();
}

bool Hyphenation::isAvailable(const QLocale &locale)
{
    return dictionaryFor(locale) != nullptr;
}

QString Hyphenation::hyphenateWord(const QString &word, const QLocale &locale)
{
    const std::shared_ptr<HyphenDict> dict = dictionaryFor(locale);
    if (!dict || word.isEmpty())
        return word;

    // A soft hyphen may only go between two grapheme clusters: never inside a surrogate pair
    // or between a letter and its combining marks.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    QList<qsizetype> breaks;
    qsizetype runStart = -1;
    auto closeRun = [&](qsizetype end) {
        if (runStart >= 0 && end - runStart > 1) {
            const QStringView run = QStringView(word).sliced(runStart, end - runStart);
            const QList<qsizetype> found = breaksInRun(dict.get(), run);
            for (qsizetype at : found) {
                graphemes.setPosition(runStart + at);
                if (graphemes.isAtBoundary())
                    breaks.append(runStart + at);
            }
        }
        runStart = -1;
    };
    // Letters (with their marks) make up runs; punctuation and digits end them, so "(optional)"
    // is hyphenated as "optional".
    graphemes.toStart();
    qsizetype start = 0;
    while (start < word.size()) {
        qsizetype end = graphemes.toNextBoundary();
        if (end < 0)
            end = word.size();
        if (word.at(start).isLetter()) {
            if (runStart < 0)
                runStart = start;
        } else {
            closeRun(start);
        }
        start = end;
        graphemes.setPosition(start);
    }
    closeRun(word.size());

    QString result = word;
    for (auto it = breaks.crbegin(); it != breaks.crend(); ++it)
        result.insert(*it, softHyphen);
    return result;
}

QString Hyphenation::hyphenate(const QString &text, int minimumWordLength, const QLocale &locale)
{
    if (!isAvailable(locale))
        return text;
    return changeWords(text, [&](QStringView word, qsizetype) {
        // The length that counts is what a reader sees as characters.
        const QString piece = word.toString();
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
        qsizetype characters = 0;
        while (graphemes.toNextBoundary() >= 0)
            ++characters;
        return characters >= minimumWordLength ? hyphenateWord(piece, locale) : piece;
    });
}

QString Hyphenation::hyphenateToFit(const QString &text, const QFont &font, qreal width,
                                    const QLocale &locale)
{
    const QList<qsizetype> tooWide = wordsTooWide(text, font, width);
    if (tooWide.isEmpty())
        return text;
    return changeWords(text, [&](QStringView word, qsizetype index) {
        return tooWide.contains(index) ? hyphenateWord(word.toString(), locale) : word.toString();
    });
}

QString Hyphenation::hyphenated(const QString &text, int minimumWordLength, const QLocale &locale,
                                QQuickWindow *window)
{
    dependOnRevision();
    if (!readDictionaryOf(locale)) {
        askFor(locale, window);
        return text;
    }
    return hyphenate(text, minimumWordLength, locale);
}

QString Hyphenation::hyphenatedToFit(const QString &text, const QFont &font, qreal width,
                                     const QLocale &locale, QQuickWindow *window)
{
    dependOnRevision();
    if (width <= 0)
        return text;
    if (!readDictionaryOf(locale)) {
        // Until a window has drawn no patterns are read, whatever its words measure: they are
        // measured then, at the width they were laid out to.
        if (!m_mayRead || !wordsTooWide(text, font, width).isEmpty())
            askFor(locale, window);
        return text;
    }
    return hyphenateToFit(text, font, width, locale);
}

void Hyphenation::askFor(const QLocale &locale, QQuickWindow *window)
{
    const QString name = locale.name();
    if (m_reading.contains(name))
        return;
    if (m_mayRead) {
        read(locale);
        return;
    }
    m_asked.insert(name, locale);
    // Reading waits for a window of the kit's to draw: the first frame does not wait for the
    // patterns, which at the standard size it seldom needs. Asked after a frame was rendered,
    // not swapped, which a window that its host renders itself never reports.
    if (window && !m_windows.contains(window)) {
        m_windows.append(window);
        connect(window, &QQuickWindow::afterRendering, this, &Hyphenation::allowReading,
                Qt::QueuedConnection);
        connect(window, &QObject::destroyed, this, &Hyphenation::forgetWindows,
                Qt::QueuedConnection);
    }
}

void Hyphenation::forgetWindows()
{
    m_windows.removeAll(nullptr);
    // Every window that asked went without drawing: none is left to wait for.
    if (m_windows.isEmpty() && !m_asked.isEmpty())
        allowReading();
}

void Hyphenation::allowReading()
{
    if (m_mayRead)
        return;
    m_mayRead = true;
    for (const QPointer<QQuickWindow> &window : std::as_const(m_windows)) {
        if (window)
            disconnect(window, nullptr, this, nullptr);
    }
    m_windows.clear();
    const QHash<QString, QLocale> asked = std::exchange(m_asked, {});
    for (const QLocale &locale : asked)
        read(locale);
}

void Hyphenation::read(const QLocale &locale)
{
    // Nothing is shown any more that the patterns would lay out.
    if (!QCoreApplication::instance() || QCoreApplication::closingDown())
        return;
    m_reading.insert(locale.name());
    patternReader().start([locale] {
        dictionaryFor(locale);
        QMetaObject::invokeMethod(
            instance(),
            [name = locale.name()] {
                Hyphenation *self = instance();
                self->m_reading.remove(name);
                ++self->m_revision;
                Q_EMIT self->revisionChanged();
            },
            Qt::QueuedConnection);
    });
}

} // namespace tarvo
