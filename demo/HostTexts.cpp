/*
 * Loads the demo's translations from its resources and installs them in the application.
 */
#include "HostTexts.h"

#include <QCoreApplication>

namespace tarvo::demo {

std::unique_ptr<QTranslator> installHostTexts(const QLocale &locale)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("tarvo-demo"), QStringLiteral("_"),
                          QStringLiteral(":/TarvoDemo/i18n"))
        || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    // The application holds a plain pointer; destroying the translator removes it there.
    return translator;
}

} // namespace tarvo::demo
