#include "Tools/Builder/FontPackageFiles.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace
{
struct FontPackageFile
{
    std::string_view family;
    std::string_view file;
};

constexpr std::array<FontPackageFile, 10> kFontPackageFiles = {{
    {"arial", "DejaVuSans.ttf"},
    {"arial bold", "DejaVuSans-Bold.ttf"},
    {"helvetica", "DejaVuSans.ttf"},
    {"dejavu sans", "DejaVuSans.ttf"},
    {"dejavu sans bold", "DejaVuSans-Bold.ttf"},
    {"dejavu sans mono", "DejaVuSansMono.ttf"},
    {"courier", "DejaVuSansMono.ttf"},
    {"dejavu serif", "DejaVuSerif.ttf"},
    {"ipagothic", "ipag.ttf"},
    {"ipapgothic", "ipagp.ttf"},
}};

constexpr std::array<std::string_view, 2> kFontPackageFolders = {"/usr/share/fonts/truetype/dejavu",
                                                                 "/usr/share/fonts/opentype/ipafont-gothic"};

bool EqualsIgnoringCase(std::string_view a, std::string_view lower)
{
    if (a.size() != lower.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
    {
        const char c = a[k] >= 'A' && a[k] <= 'Z' ? static_cast<char>(a[k] - 'A' + 'a') : a[k];
        if (c != lower[k])
            return false;
    }
    return true;
}
} // namespace

std::string FindFontPackageFile(std::string_view family)
{
    for (const FontPackageFile& font : kFontPackageFiles)
    {
        if (!EqualsIgnoringCase(family, font.family))
            continue;
        for (std::string_view directory : kFontPackageFolders)
        {
            std::filesystem::path path = std::filesystem::path(directory) / font.file;
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error))
                return path.string();
        }
        return {};
    }
    return {};
}
