#include "SymbolIcons.h"

#include "network/Logging.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QQmlEngine>
#include <QResource>
#include <QSet>

#include <string_view>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// Codepoints of the Material Design Icons font as Debian ships it (1.6.x).
const QHash<QString, uint> &codepoints()
{
    static const QHash<QString, uint> symbols{
        {u"xmark"_s, 0xF156},                        // close
        {u"xmark.circle.fill"_s, 0xF159},            // close-circle
        {u"chevron.down"_s, 0xF140},                 // chevron-down
        {u"chevron.left"_s, 0xF141},                 // chevron-left
        {u"chevron.right"_s, 0xF142},                // chevron-right
        {u"chevron.up"_s, 0xF143},                   // chevron-up
        {u"info.circle"_s, 0xF2FD},                  // information-outline
        {u"info.bubble"_s, 0xF17E},                  // comment-alert-outline
        {u"checkmark"_s, 0xF12C},                    // check
        {u"checkmark.circle"_s, 0xF5E1},             // check-circle-outline
        {u"checkmark.circle.fill"_s, 0xF5E0},        // check-circle
        {u"checkmark.shield.fill"_s, 0xF565},        // verified
        {u"arrow.forward"_s, 0xF054},                // arrow-right
        {u"arrow.backward"_s, 0xF04D},               // arrow-left
        {u"arrow.left.arrow.right"_s, 0xF4E1},       // swap-horizontal
        {u"star.fill"_s, 0xF4CE},                    // star
        {u"star.circle"_s, 0xF4CF},                  // star-circle
        {u"person"_s, 0xF013},                       // account-outline
        {u"person.fill"_s, 0xF004},                  // account
        {u"gauge.high"_s, 0xF4C5},                   // speedometer
        {u"gauge.medium"_s, 0xF29A},                 // gauge
        {u"fuelpump"_s, 0xF298},                     // gas-station
        {u"fuelpump.fill"_s, 0xF298},                // gas-station
        {u"engine.combustion.fill"_s, 0xF1FA},       // engine
        {u"car"_s, 0xF10B},                          // car
        {u"car.fill"_s, 0xF10B},                     // car
        {u"door"_s, 0xF10B},                         // car: the font has no door glyph
        {u"car.top.door.front.left.open"_s, 0xF10B}, // car
        {u"airplane"_s, 0xF01D},                     // airplane
        {u"airplane.departure"_s, 0xF5D5},           // airplane-takeoff
        {u"tram"_s, 0xF52D},                         // tram
        {u"train.side.front.car"_s, 0xF52C},         // train
        {u"building.columns"_s, 0xF070},             // bank
        {u"mappin"_s, 0xF34E},                       // map-marker
        {u"mappin.and.ellipse"_s, 0xF34E},           // map-marker
        {u"doc.text.fill"_s, 0xF219},                // file-document
        {u"square.and.arrow.down"_s, 0xF1DA},        // download
        {u"plus"_s, 0xF415},                         // plus
        {u"plus.rectangle"_s, 0xF416},               // plus-box
        {u"minus.rectangle"_s, 0xF375},              // minus-box
        {u"line.3.horizontal.decrease"_s, 0xF236},   // filter-variant
        {u"pencil"_s, 0xF3EB},                       // pencil
        {u"globe"_s, 0xF59F},                        // web
        {u"creditcard"_s, 0xF19B},                   // credit-card
        {u"calendar"_s, 0xF0ED},                     // calendar
        {u"clock"_s, 0xF150},                        // clock
        {u"magnifyingglass"_s, 0xF349},              // magnify
    };
    return symbols;
}

constexpr auto bundledFont = ":/Tarvo/fonts/materialdesignicons-webfont.ttf";
constexpr auto systemFont =
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";

// The family the bundled font is registered under. The system may hold the font's own family
// as well (Debian's package installs it as TrueType and as web fonts), and of two faces with
// one family and style Qt draws whichever fontconfig happens to list last: here the system's
// web font, which FreeType unpacks as it opens it, and elsewhere perhaps another version
// with other glyphs. The same length as the original name, so that only the name
// table's strings change; the font's licence keeps its name for the original. The table's
// checksum is left as it was: FreeType, fontconfig and Qt do not read it.
constexpr std::string_view originalFamily = "Material Design Icons";
constexpr std::string_view bundledFamily = "Tarvo Kit Symbol Font";
static_assert(originalFamily.size() == bundledFamily.size());

quint16 bigEndian16(const char *p)
{
    return quint16(quint8(p[0]) << 8 | quint8(p[1]));
}

quint32 bigEndian32(const char *p)
{
    return quint32(bigEndian16(p)) << 16 | bigEndian16(p + 2);
}

} // namespace

QByteArray SymbolIcons::renamedFont(QByteArrayView font)
{
    QByteArray out(font.data(), font.size());
    const auto size = quint64(out.size());
    char *const data = out.data();
    if (size < 12)
        return out;
    // The table directory: 12 bytes of header, then 16 bytes for each table.
    const quint16 tables = bigEndian16(data + 4);
    for (quint64 t = 0; t < tables && 12 + 16 * (t + 1) <= size; ++t) {
        const char *entry = data + 12 + 16 * t;
        if (QByteArrayView(entry, 4) != "name")
            continue;
        const quint64 offset = bigEndian32(entry + 8);
        const quint64 length = bigEndian32(entry + 12);
        if (offset + length > size || length < 6)
            return out;
        char *const name = data + offset;
        const quint16 records = bigEndian16(name + 2);
        const quint64 strings = bigEndian16(name + 4);
        for (quint64 r = 0; r < records && 6 + 12 * (r + 1) <= length; ++r) {
            const char *record = name + 6 + 12 * r;
            const quint16 platform = bigEndian16(record);
            const quint64 bytes = bigEndian16(record + 8);
            const quint64 at = strings + bigEndian16(record + 10);
            if (at + bytes > length)
                continue;
            char *const text = name + at;
            // Macintosh names are one byte a character; Unicode and Windows ones UTF-16BE.
            const bool wide = platform == 0 || platform == 3;
            const auto n = quint64(originalFamily.size());
            if (bytes != (wide ? 2 * n : n))
                continue;
            bool same = true;
            for (quint64 i = 0; i < n && same; ++i) {
                same = wide ? text[2 * i] == 0 && text[2 * i + 1] == originalFamily[i]
                            : text[i] == originalFamily[i];
            }
            if (!same)
                continue;
            for (quint64 i = 0; i < n; ++i)
                text[wide ? 2 * i + 1 : i] = bundledFamily[i];
        }
        break;
    }
    return out;
}

SymbolIcons *SymbolIcons::instance()
{
    static SymbolIcons *icons = [] {
        auto *i = new SymbolIcons;
        QQmlEngine::setObjectOwnership(i, QQmlEngine::CppOwnership);
        return i;
    }();
    return icons;
}

SymbolIcons *SymbolIcons::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

bool SymbolIcons::isKnown(const QString &name)
{
    return codepoints().contains(name);
}

QStringList SymbolIcons::knownNames()
{
    return codepoints().keys();
}

uint SymbolIcons::codepointFor(const QString &name)
{
    return codepoints().value(name, 0);
}

QString SymbolIcons::glyphFor(const QString &name)
{
    const uint codepoint = codepointFor(name);
    if (codepoint == 0) {
        // An unknown name draws nothing rather than its own text; say so once per name.
        static QMutex mutex;
        static QSet<QString> reported;
        QMutexLocker lock(&mutex);
        if (!reported.contains(name)) {
            reported.insert(name);
            qCWarning(lcUi) << "No icon for the symbol name" << name;
        }
        return {};
    }
    const char32_t c = codepoint;
    return QString::fromUcs4(&c, 1);
}

QString SymbolIcons::iconFontFamily()
{
    static const QString family = [] {
        // The font is bundled at build time and registered, under a family of its own, from
        // one renamed copy that the application keeps. The Debian package's copy is the
        // fallback.
        int id = -1;
        const QResource bundled(QString::fromLatin1(bundledFont));
        if (bundled.isValid())
            id = QFontDatabase::addApplicationFontFromData(renamedFont(bundled.uncompressedData()));
        if (id < 0 && QFile::exists(QString::fromLatin1(systemFont)))
            id = QFontDatabase::addApplicationFont(QString::fromLatin1(systemFont));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qCWarning(lcUi) << "The icon font could not be loaded; icons stay blank";
            return u"Material Design Icons"_s;
        }
        return families.constFirst();
    }();
    return family;
}

} // namespace tarvo
