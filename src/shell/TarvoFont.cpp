/*
 * Builds the fonts of all kit text in one object shared by the whole process. A text style or
 * explicit size gives a base size, which is multiplied by the text scale and joined to the family
 * name kept in the settings store. The name is cached here, so code that writes a new one calls
 * familyNameStored() afterwards to have QML read it again.
 */
#include "TarvoFont.h"

#include "UserDefaultsService.h"

#include <QQmlEngine>

namespace tarvo {

TarvoFont *TarvoFont::instance()
{
    static TarvoFont *font = [] {
        auto *f = new TarvoFont;
        // QML engines must not delete an object that C++ code and other engines go on using.
        QQmlEngine::setObjectOwnership(f, QQmlEngine::CppOwnership);
        return f;
    }();
    return font;
}

TarvoFont *TarvoFont::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

qreal TarvoFont::baseSize(int textStyle, std::optional<qreal> size)
{
    if (size)
        return *size;
    switch (textStyle) {
    case LargeTitle:
        return 31;
    case Title:
        return 25;
    case Title2:
        return 19;
    case Title3:
        return 17;
    case Headline:
        return 14;
    case Subheadline:
        return 12;
    case Body:
        return 14;
    case Callout:
        return 13;
    case Footnote:
        return 12;
    case Caption:
    case Caption2:
        return 11;
    default:
        return 14;
    }
}

qreal TarvoFont::baseSizeFor(int textStyle, qreal size) const
{
    // Zero or a negative size, such as the default -1, counts as none given and selects the table
    // entry.
    return baseSize(textStyle, size > 0 ? std::optional(size) : std::nullopt);
}

QString TarvoFont::familyName() const
{
    const UserDefaultsService &store = UserDefaultsService::shared();
    // A write count other than the one noted at the last read marks the cached name as stale.
    if (!m_familyName || m_familyNameWrites != store.fontFamilyWrites()) {
        m_familyNameWrites = store.fontFamilyWrites();
        m_familyName = store.fontFamilyName();
    }
    return *m_familyName;
}

void TarvoFont::setTextScale(qreal scale)
{
    // Written as a negation so that NaN is rejected along with zero and negative factors.
    if (!(scale > 0) || qFuzzyCompare(scale, m_textScale))
        return;
    m_textScale = scale;
    Q_EMIT textScaleChanged();
}

QFont TarvoFont::font(int textStyle, int weight, qreal size) const
{
    // Without a stored family the application's own font stands in.
    const QString family = familyName();
    QFont f = family.isEmpty() ? QFont() : QFont(family);
    // For example, Caption at scale 1.3 gives 11 * 1.3 = 14.3, set as 14 pixels.
    f.setPixelSize(qRound(scaledSize(baseSizeFor(textStyle, size))));
    f.setWeight(QFont::Weight(weight));
    return f;
}

QFont TarvoFont::defaultFont() const
{
    return font(Body, QFont::Normal, 16);
}

void TarvoFont::familyNameStored()
{
    Q_EMIT familyNameChanged();
}

} // namespace tarvo
