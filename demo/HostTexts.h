#pragma once

#include <QLocale>
#include <QTranslator>

#include <memory>

namespace tarvo::demo {

// The host's own texts that the kit looks up in the application's translations ("Select dates"
// and the like), in the first of the locale's UI languages the demo has them in. Installed in
// the application until the translator is destroyed; null where the demo has none, and the
// texts stay English.
std::unique_ptr<QTranslator> installHostTexts(const QLocale &locale = QLocale());

} // namespace tarvo::demo
