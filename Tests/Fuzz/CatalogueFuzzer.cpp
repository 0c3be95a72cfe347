// Reads a catalogue folder in which one file, picked by the first byte, holds the rest of the input and the others are
// those of the content. The server starts from this: it must either take the catalogue or stop with a message that
// begins with the path of a file at fault, and a catalogue it takes must answer the lookups the endpoints make.
#include "Tools/Server/Catalogue.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
constexpr std::array<const char*, 7> kFiles = {"game.json",    "songs.json", "cards.json", "shop.json",
                                               "notices.json", "tips.json",  "rivals.json"};

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

const fs::path& Folder()
{
    static const fs::path kFolder = [] {
        std::string name = (fs::temp_directory_path() / "catalogue-fuzz-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr)
            Fail("No folder for the catalogue");
        for (const char* file : kFiles)
            fs::copy_file(fs::path(SERVER_CONTENT_FOLDER) / file, fs::path(name) / file);
        return fs::path(name);
    }();
    return kFolder;
}

void Write(const fs::path& file, const std::uint8_t* data, std::size_t size)
{
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!stream)
        Fail("Could not write " + file.string());
}

void UseEveryLookup(const Catalogue& catalogue)
{
    for (const CardDefinition& card : catalogue.GetCards())
    {
        catalogue.GetRarity(card.rarity);
        if (card.evolvesTo != 0 && catalogue.FindCard(card.evolvesTo) == nullptr)
            Fail("A card evolves into one that is not there");
    }
    for (const Song& song : catalogue.GetSongs())
        catalogue.IsFreeSong(song.id);
    for (const Notice& notice : catalogue.GetNotices())
        catalogue.FindNotice(notice.id);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // '0' to '6' pick the files in order, as the seeds are written.
    const char* file = kFiles[static_cast<std::size_t>(data[0] + 1) % kFiles.size()];
    const fs::path path = Folder() / file;
    Write(path, data + 1, size - 1);
    try
    {
        UseEveryLookup(Catalogue::Load(Folder()));
    }
    catch (const std::exception& error)
    {
        // A mistake may show in the file that refers to the changed one, but some file must be named.
        const std::string message = error.what();
        if (message.rfind(Folder().string() + "/", 0) != 0 || message.find(".json") == std::string::npos)
            Fail(std::string("A refusal after a change of ") + file + " names no file: " + message);
    }
    fs::copy_file(fs::path(SERVER_CONTENT_FOLDER) / file, path, fs::copy_options::overwrite_existing);
    return 0;
}
