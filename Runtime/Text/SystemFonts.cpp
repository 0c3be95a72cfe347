#include "Text/SystemFonts.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace
{
struct SystemFont
{
    std::string_view family;
    std::string_view file;
};

constexpr std::array<SystemFont, 10> kSystemFonts = {{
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

std::vector<std::string>& Directories()
{
    static std::vector<std::string> directories = {"/usr/share/fonts/truetype/dejavu",
                                                   "/usr/share/fonts/opentype/ipafont-gothic"};
    return directories;
}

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

std::string FindSystemFontFile(std::string_view family)
{
    for (const SystemFont& font : kSystemFonts)
    {
        if (!EqualsIgnoringCase(family, font.family))
            continue;
        for (const std::string& directory : Directories())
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

void SetSystemFontDirectories(std::vector<std::string> directories)
{
    Directories() = std::move(directories);
}

const std::vector<std::string>& GetDefaultFallbackFontNames()
{
    static const std::vector<std::string> names = {"Arial", "IPAGothic"};
    return names;
}
