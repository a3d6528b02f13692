#include "StringRules.h"

#include <QRegularExpression>

namespace tarvo::StringRules {

bool containsNonLetters(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool asciiLetter = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!asciiLetter)
            return true;
    }
    return false;
}

bool isValidEmail(const QString &text)
{
    // Anchored at both ends: the whole text must match, a trailing blank included.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}")));
    return pattern.match(text).hasMatch();
}

bool isDigitsOnly(QStringView text)
{
    // Code points rather than UTF-16 units, so digits beyond the first plane count too; an
    // unpaired surrogate is no digit.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (text[i].isSurrogate()) {
            return false;
        }
        if (QChar::category(codePoint) != QChar::Number_DecimalDigit)
            return false;
    }
    return true;
}

} // namespace tarvo::StringRules
