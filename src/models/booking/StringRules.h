#pragma once

#include <QString>

namespace tarvo::StringRules {

// The checks of the driver form. None of them trims: what the traveller typed is judged as is.

// True when the text holds any character other than the 52 ASCII letters (a space, a hyphen,
// an apostrophe, a digit, an accented or non-Latin letter). The empty text holds none.
bool containsNonLetters(QStringView text);

// True when the whole text is local-part "@" domain "." top-level label of two or more ASCII
// letters, with the local part of ASCII letters, digits and ._%+- only.
bool isValidEmail(const QString &text);

// True when every character is a decimal digit of any script (Unicode Nd); the empty text too.
bool isDigitsOnly(QStringView text);

} // namespace tarvo::StringRules
