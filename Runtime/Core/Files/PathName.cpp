/*
 * Joins, splits and trims path strings by looking at "/" and "." alone, so ".." and links stay as
 * written. The one piece of shared state is the base folder, which MakeAbsolutePath puts before
 * relative paths. It has no lock, which is why it must be set before other threads read it.
 */
#include "Core/Files/PathName.h"

#include "Core/Text/Strings.h"

#include <algorithm>

namespace
{
constexpr std::size_t kNotFound = std::string_view::npos;

// Never destroyed, since shutdown may run from an exit handler.
std::string& BaseFolder()
{
    static auto* const s_BaseFolder = new std::string;
    return *s_BaseFolder;
}

std::size_t FindExtensionDot(std::string_view path)
{
    // Searching for both characters at once lets the later one decide: "a/b.c" ends in a dot with
    // an extension, while in "a.b/c" the slash comes last and there is none. The whole of ".name"
    // after its dot counts as extension.
    const std::size_t position = path.find_last_of("./");
    return position != kNotFound && path[position] == '.' ? position : kNotFound;
}
} // namespace

void SetBaseFolder(std::string_view path)
{
    BaseFolder() = path;
}

std::string GetBaseFolder()
{
    return BaseFolder();
}

bool IsAbsoluteFilePath(std::string_view path)
{
    return path.starts_with('/');
}

std::string MakeAbsolutePath(std::string_view path)
{
    // While the base folder is empty, a relative path comes back unchanged.
    return IsAbsoluteFilePath(path) ? std::string(path) : AppendPathName(BaseFolder(), path);
}

std::string AppendPathName(std::string_view first, std::string_view second)
{
    // No slash is added here, since an empty first part would otherwise turn the relative "a" into
    // the absolute "/a".
    if (first.empty() || second.empty())
        return ConcatCStrings(first, second);

    // One slash at most goes from each side: "a/" and "/b" give "a/b", and "/" with "b" gives
    // "/b".
    if (first.ends_with('/'))
        first.remove_suffix(1);
    if (second.starts_with('/'))
        second.remove_prefix(1);
    return ConcatCStrings(first, "/").append(second);
}

std::string AppendPathNameExtension(std::string_view base, std::string_view extension)
{
    return extension.empty() ? std::string(base) : ConcatCStrings(base, ".").append(extension);
}

std::string GetPathNameExtension(std::string_view path)
{
    const std::size_t dot = FindExtensionDot(path);
    return dot == kNotFound ? std::string() : std::string(path.substr(dot + 1));
}

std::string DeletePathNameExtension(std::string_view path)
{
    // Without an extension the position is npos, and substr then keeps the whole path.
    return std::string(path.substr(0, FindExtensionDot(path)));
}

std::string GetLastPathNameComponent(std::string_view path)
{
    const std::size_t separator = path.rfind('/');
    return std::string(separator == kNotFound ? path : path.substr(separator + 1));
}

std::string DeleteLastPathNameComponent(std::string_view path)
{
    const std::size_t separator = path.rfind('/');
    // Both "a" and "/a" give an empty result; "a/b/" gives "a/b".
    return separator == kNotFound ? std::string() : std::string(path.substr(0, separator));
}

std::vector<std::string> FindSeparatedPathComponents(std::string_view text, char separator)
{
    std::vector<std::string> components;
    for (std::size_t start = 0; start < text.size();)
    {
        // The clip to the text's size ends the last piece there, and the next start then lies past
        // the end and stops the loop. "a//b" gives "a" and "b", as the piece between the slashes
        // is empty.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            components.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

bool IsHiddenOrTemporaryName(std::string_view name)
{
    const std::string lower = ToLower(name);
    return lower.empty() || lower.starts_with('.') || lower == "cvs" || lower.ends_with('~') || lower.ends_with(".tmp");
}
