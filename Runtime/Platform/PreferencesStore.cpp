/*
 * Keeps typed preferences in a map and mirrors them to a line-based text file. The constructor
 * loads the file, salvaging the good lines of a damaged one; after that, reads and writes touch
 * only memory. Each change sets m_IsChanged, and Save writes the whole map anew only when that
 * flag is set. Saving goes through a temporary file that is renamed over the old one, so a failed
 * write leaves the previous preferences in place.
 */
#include "Platform/PreferencesStore.h"

#include "Core/Files/File.h"
#include "Core/Files/FileBounds.h"
#include "Core/Files/FileSystem.h"
#include "Core/Log/Log.h"
#include "Platform/DamagedFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
// The file opens with this line; each preference is then a line "KIND KEY VALUE" with the kind i, f or s, key and
// value escaped so that neither holds a blank, a tab, a newline or a backslash.
constexpr std::string_view kFileHeader = "velto preferences 1";

// The backslash is escaped as well, so that a text that already holds a backslash and an s does
// not come back as a blank. "High Score" becomes "High\sScore".
std::string EscapeText(std::string_view text)
{
    std::string escaped;
    for (const char c : text)
    {
        switch (c)
        {
        case '\\':
            escaped += "\\\\";
            break;
        case ' ':
            escaped += "\\s";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The reverse of EscapeText. Fails on an unknown escape or a backslash at the very end; result
// then holds only the part read so far.
bool UnescapeText(std::string_view text, std::string& result)
{
    result.clear();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            result += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i])
        {
        case '\\':
            result += '\\';
            break;
        case 's':
            result += ' ';
            break;
        case 't':
            result += '\t';
            break;
        case 'n':
            result += '\n';
            break;
        case 'r':
            result += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

template <typename Number>
bool ParseNumber(std::string_view word, Number& value)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    // The whole word must be used up: "12" is read as an integer, while "12x", an empty word and
    // "99999999999" are refused.
    return result.ec == std::errc() && result.ptr == end;
}
} // namespace

PreferencesStore::PreferencesStore(std::string path) : m_Path(std::move(path))
{
    // A link that leads nowhere is there too, and as unreadable as a pipe.
    if (!IsAnythingAt(m_Path))
        return;
    std::uint64_t length = 0;
    const int badLines = Read(length);
    if (badLines == kTooLarge)
    {
        SetDamagedFileAside(m_Path, "preferences file", DescribeOverBound(length, kPreferencesFileBound));
        m_Values.clear();
    }
    else if (badLines < 0)
    {
        SetDamagedFileAside(m_Path, "preferences file");
        // Lines read before the failure may already be in the map; the store starts empty instead
        // of with a part of the file.
        m_Values.clear();
    }
    else if (badLines > 0)
    {
        KeepDamagedCopy(badLines);
        // The next save writes what was read, without the bad lines.
        m_IsChanged = true;
    }
}

// Every setter, getter and deletion passes its key through here, so "a@b" and "a_b" name the same
// preference.
std::string PreferencesStore::EscapeKey(std::string_view key)
{
    std::string escaped(key);
    for (char& c : escaped)
    {
        if (c == '@')
            c = '_';
    }
    return escaped;
}

// Replaces a value of any kind under the key and marks the store changed, even when the value is
// the same.
void PreferencesStore::SetInt(std::string_view key, int value)
{
    m_Values[EscapeKey(key)] = value;
    m_IsChanged = true;
}

void PreferencesStore::SetFloat(std::string_view key, float value)
{
    m_Values[EscapeKey(key)] = value;
    m_IsChanged = true;
}

void PreferencesStore::SetString(std::string_view key, std::string_view value)
{
    m_Values[EscapeKey(key)] = std::string(value);
    m_IsChanged = true;
}

// No conversion between kinds: a key stored with SetFloat gives the default here, just like a
// missing key.
int PreferencesStore::GetInt(std::string_view key, int defaultValue) const
{
    const auto found = m_Values.find(EscapeKey(key));
    const int* value = found != m_Values.end() ? std::get_if<int>(&found->second) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const
{
    const auto found = m_Values.find(EscapeKey(key));
    const float* value = found != m_Values.end() ? std::get_if<float>(&found->second) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const auto found = m_Values.find(EscapeKey(key));
    const std::string* value = found != m_Values.end() ? std::get_if<std::string>(&found->second) : nullptr;
    return value != nullptr ? *value : std::string(defaultValue);
}

bool PreferencesStore::HasKey(std::string_view key) const
{
    return m_Values.contains(EscapeKey(key));
}

void PreferencesStore::DeleteKey(std::string_view key)
{
    // Deleting a key that is not there changes nothing and causes no write.
    if (m_Values.erase(EscapeKey(key)) != 0)
        m_IsChanged = true;
}

void PreferencesStore::DeleteAll()
{
    if (!m_Values.empty())
        m_IsChanged = true;
    m_Values.clear();
}

// Reads one preference into the map; on false the map is untouched. When a key occurs twice, the
// later line wins.
bool PreferencesStore::ReadLine(const std::string& line)
{
    const std::size_t keyStart = line.find(' ');
    const std::size_t valueStart = keyStart == std::string::npos ? keyStart : line.find(' ', keyStart + 1);
    // The kind is one character, so the first blank must be at index 1. In "i Score 42" the blanks
    // are at 1 and 7: the key is the 5 characters from 2, the value starts at 8.
    if (keyStart != 1 || valueStart == std::string::npos)
        return false;
    std::string key;
    std::string text;
    // Split first and unescaped afterwards: the blanks that belong to a key are still written as
    // \s while the separators are searched for.
    if (!UnescapeText(std::string_view(line).substr(2, valueStart - 2), key) ||
        !UnescapeText(std::string_view(line).substr(valueStart + 1), text))
        return false;
    Value value;
    int integer = 0;
    float real = 0.0f;
    // A number that does not parse falls through to the last branch and makes the line bad.
    if (line[0] == 'i' && ParseNumber(text, integer))
        value = integer;
    else if (line[0] == 'f' && ParseNumber(text, real))
        value = real;
    else if (line[0] == 's')
        value = std::move(text);
    else
        return false;
    m_Values[std::move(key)] = std::move(value);
    return true;
}

// Returns the number of damaged lines, 0 for an intact file, kTooLarge past the bound, or -1 when
// the file cannot be read. Only with kTooLarge does the caller use length.
int PreferencesStore::Read(std::uint64_t& length)
{
    // Read as a regular file or not at all: a pipe or a device in its place would hold the start up for ever.
    std::string bytes;
    const WholeFileRead read = ReadStringFromFile(bytes, m_Path, kPreferencesFileBound, &length);
    if (read == WholeFileRead::TooLarge)
        return kTooLarge;
    if (read != WholeFileRead::Read)
        return -1;
    std::istringstream file(std::move(bytes));
    int badLines = 0;
    std::string line;
    // A missing or damaged header counts as one bad line; the preferences after it are still read.
    if (!std::getline(file, line))
        return file.eof() ? 1 : -1;
    // A line that the end of the file cuts short has lost its end with the write that was cut: a value read from it
    // may be cut short too, so it is damaged.
    if (file.eof())
        return 1;
    if (line != kFileHeader)
    {
        ++badLines;
        // The first line may be a preference in a file that lost its header, so it is tried; its
        // result is ignored because the line is already counted as bad.
        ReadLine(line);
    }
    while (std::getline(file, line))
    {
        // getline reaches the end of the file within a line only when the final newline is
        // missing; that last line is counted and never parsed.
        if (file.eof() || !ReadLine(line))
            ++badLines;
    }
    return file.eof() ? badLines : -1;
}

void PreferencesStore::KeepDamagedCopy(int badLines)
{
    const std::string asidePath = FindFreeDamagedPath(m_Path);
    // Copied, not moved, so the original stays in place until a save replaces it. A failed copy is
    // only logged and the values read are still used.
    std::error_code error;
    std::filesystem::copy_file(m_Path, asidePath, error);
    const std::string skipped = std::to_string(badLines) + (badLines == 1 ? " line" : " lines");
    if (error)
        LogError("The preferences file " + m_Path + " was damaged (" + skipped +
                 " skipped, the rest kept); it could not be copied aside: " + error.message());
    else
        LogWarning("The preferences file " + m_Path + " was damaged (" + skipped +
                   " skipped, the rest kept); the damaged file is kept as " + asidePath);
}

// On failure m_IsChanged stays set, so the next call tries again, and m_SaveError holds the
// reason.
bool PreferencesStore::Save()
{
    if (!m_IsChanged)
        return true;
    std::ostringstream text;
    text << kFileHeader << '\n';
    for (const auto& [key, value] : m_Values)
    {
        if (const int* integer = std::get_if<int>(&value))
            text << "i " << EscapeText(key) << ' ' << *integer << '\n';
        else if (const float* real = std::get_if<float>(&value))
        {
            char digits[32];
            // Gives the shortest digits that read back as the same float, 0.1f as "0.1". It writes
            // no terminating zero, hence the explicit length below.
            const auto written = std::to_chars(digits, digits + sizeof(digits), *real);
            text << "f " << EscapeText(key) << ' ' << std::string_view(digits, written.ptr - digits) << '\n';
        }
        else
            text << "s " << EscapeText(key) << ' ' << EscapeText(std::get<std::string>(value)) << '\n';
    }
    const std::string bytes = text.str();
    // A file past the bound would be refused at the next start, and every value with it.
    if (bytes.size() > kPreferencesFileBound)
    {
        m_SaveError = "The preferences could not be written to " + m_Path + ": they would hold " +
                      DescribeByteCount(bytes.size()) + ", more than the " + DescribeByteCount(kPreferencesFileBound) +
                      " the file may hold";
        LogError(m_SaveError);
        return false;
    }

    std::error_code error;
    // The error is not looked at: if the folder is missing, opening the file in it fails below.
    std::filesystem::create_directories(std::filesystem::path(m_Path).parent_path(), error);
    const std::string temporaryPath = m_Path + ".part";
    // Released from its owner so that fclose is called by hand and its result can be checked.
    std::FILE* file = OpenFileStream(temporaryPath, FileMode::Write).release();
    bool isWritten = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fflush empties the stream's buffer into the system and fsync waits for the disk, both before
    // the rename, so that the new name does not stand for data still unwritten. The last operand
    // carries over a short fwrite.
    isWritten = file != nullptr && std::fflush(file) == 0 && fsync(fileno(file)) == 0 && isWritten;
    // Taken before fclose, which may overwrite errno.
    int fault = isWritten ? 0 : errno;
    // fclose stands before isWritten so that the stream is closed after a failed write too; its
    // own error counts only if nothing failed earlier.
    if (file != nullptr && std::fclose(file) != 0 && isWritten)
    {
        isWritten = false;
        fault = errno;
    }
    // The rename replaces the old file in one step, so a reader finds either the old preferences
    // or the new ones.
    if (isWritten && std::rename(temporaryPath.c_str(), m_Path.c_str()) != 0)
    {
        isWritten = false;
        fault = errno;
    }
    if (!isWritten)
    {
        std::remove(temporaryPath.c_str());
        m_SaveError = "The preferences could not be written to " + m_Path + ": " + std::strerror(fault);
        LogError(m_SaveError);
        return false;
    }
    m_SaveError.clear();
    m_IsChanged = false;
    return true;
}
