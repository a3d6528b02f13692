#pragma once

#include <QString>

#include <optional>

namespace tarvo {

// The host's styling. Its one value, the font family of all kit text, lives in the settings
// store: every TarvoStyles reads the name stored last, whichever value stored it.
class TarvoStyles
{
public:
    // A given name (also "") is stored at once; no name leaves the stored one in force.
    explicit TarvoStyles(std::optional<QString> fontName);

    QString tarvoFontFamilyName() const;
};

} // namespace tarvo
