/*
 * Writes a given font family to the shared store before announcing it, so that bindings rerun by
 * the signal read the new name.
 */
#include "TarvoStyles.h"

#include "TarvoFont.h"
#include "UserDefaultsService.h"

namespace tarvo {

TarvoStyles::TarvoStyles(std::optional<QString> fontName)
{
    if (fontName) {
        UserDefaultsService::shared().setFontFamilyName(*fontName);
        TarvoFont::instance()->familyNameStored();
    }
}

QString TarvoStyles::tarvoFontFamilyName() const
{
    return UserDefaultsService::shared().fontFamilyName();
}

} // namespace tarvo
