/*
 * Works out the network state from the kernel's interface folder and the user's language from the
 * locale variables. Nothing is cached, so each call sees the present state of both. Whatever
 * cannot be read or recognised ends in a plain answer, not reachable or the unknown language, and
 * not in an error for the caller.
 */
#include "Platform/DeviceState.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace
{
constexpr const char* kInterfaceFolder = "/sys/class/net";
constexpr int kUnknownLanguage = 40;

struct LanguageCode
{
    std::string_view code;
    int language;
};

// By the two-letter code of the locale's language, to the managed enum's value.
constexpr LanguageCode kLanguages[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15},
    {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21},
    {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"nb", 26}, {"no", 26}, {"nn", 26}, {"pl", 27},
    {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sh", 31}, {"hr", 31}, {"sr", 31}, {"sk", 32}, {"sl", 33},
    {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

bool IsUp(const std::filesystem::path& interfaceFolder)
{
    // A state file that cannot be read leaves the word empty, which counts as down, as does any
    // word other than "up".
    std::ifstream state(interfaceFolder / "operstate");
    std::string word;
    state >> word;
    return word == "up";
}

std::string_view LocaleName()
{
    // The order is the precedence, and a variable that is set but empty is passed over like a
    // missing one.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

// The locale's letters compared without regard to case with a known code.
bool IsLanguageCode(std::string_view code, std::string_view known)
{
    // Only the locale's letters are lowered, so the codes in the table must be lower case. The
    // sizes are compared first, which keeps std::equal from reading past the known code.
    return code.size() == known.size() && std::equal(code.begin(), code.end(), known.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}
} // namespace

NetworkReachability GetInternetReachability()
{
    std::error_code error;
    // With the error argument a folder that cannot be opened gives an empty range, and the answer
    // is NotReachable.
    for (const auto& entry : std::filesystem::directory_iterator(kInterfaceFolder, error))
    {
        if (entry.path().filename() != "lo" && IsUp(entry.path()))
            return NetworkReachability::ViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

int GetSystemLanguage()
{
    // The language ends at the region, the encoding or the variant, whether written "pt_PT" or "pt-PT".
    const std::string_view locale = LocaleName();
    // "pt_PT.UTF-8" becomes "pt". Without a separator the search gives npos, which min cuts to the
    // full length, so "en" stays whole; "C.UTF-8" becomes "C" and matches no entry.
    const std::string_view code = locale.substr(0, std::min(locale.find_first_of("_-.@"), locale.size()));
    for (const LanguageCode& language : kLanguages)
    {
        if (IsLanguageCode(code, language.code))
            return language.language;
    }
    return kUnknownLanguage;
}
