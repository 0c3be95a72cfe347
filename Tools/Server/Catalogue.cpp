/*
 * Turns the JSON files of a content folder into one Catalogue and refuses the folder at the first
 * mistake. Load runs the readers in turn: ReadFile parses a file, ReadList or ReadRules fills the
 * records, and a failure leaves as a runtime_error that starts with the file's path. Once the
 * lists are in memory, Load derives the highest score of all songs, and Check then tests the ids
 * that records use to refer to each other. The Find methods search the loaded vectors and return
 * pointers into them, or null when nothing matches.
 */
#include "Tools/Server/Catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

using nlohmann::json;

namespace
{
// A catalogue file holds some kilobytes of records; one past this is no catalogue the builder wrote, and its records
// would be held in memory whole (docs/server.md).
constexpr std::uintmax_t kCatalogueFileBound = std::uintmax_t{16} << 20;

// Parses one whole file. Each failure is thrown with the path in front, because neither the parser
// nor the stream would name the file.
json ReadFile(const std::filesystem::path& file)
{
    // The error_code form does not throw, so a missing file passes the size test and is reported
    // below as one that cannot be read.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The bound itself is allowed: 16777216 bytes pass, one byte more is refused before anything
    // is parsed.
    if (!error && size > kCatalogueFileBound)
        throw std::runtime_error(file.string() + ": holds " + std::to_string(size >> 20) + " MB, more than the " +
                                 std::to_string(kCatalogueFileBound >> 20) + " MB a catalogue file may hold");
    std::ifstream stream(file);
    if (!stream)
        throw std::runtime_error(file.string() + ": cannot be read");
    try
    {
        return json::parse(stream);
    }
    catch (const json::exception& error)
    {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

// Reads an optional member. When it is absent, `into` keeps the default its struct gives it, so a
// song without "bpm" stays at 120; a member that is there with the wrong type still throws.
template <class Value>
void Take(const json& from, const char* name, Value& into)
{
    if (from.contains(name))
        from.at(name).get_to(into);
}

// JSON object keys are text, so the ids are turned back into numbers here: {"3": 10} becomes
// counts[3] == 10. A missing member gives an empty map. A key that does not start with a number
// makes std::stoi throw, which is no json::exception, so the callers catch std::exception.
std::map<int, int> ReadCounts(const json& from, const char* name)
{
    std::map<int, int> counts;
    if (from.contains(name))
    {
        for (const auto& [key, value] : from.at(name).items())
            counts[std::stoi(key)] = value.get<int>();
    }
    return counts;
}

// Expects an object whose "entries" holds the records, and keeps them in file order. `read` turns
// one entry into a Record and may throw; one bad entry refuses the whole file.
template <class Record, class Reader>
std::vector<Record> ReadList(const std::filesystem::path& file, Reader read)
{
    // Stays outside the try block, since ReadFile already puts the path into its messages and the
    // catch below would add it a second time.
    const json list = ReadFile(file);
    std::vector<Record> records;
    try
    {
        for (const json& entry : list.at("entries"))
            records.push_back(read(entry));
    }
    catch (const std::exception& error)
    {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
    return records;
}

Song ReadSong(const json& entry)
{
    Song song;
    song.id = entry.at("id").get<int>();
    song.name = entry.at("name").get<std::string>();
    // Falls back to the name, which therefore has to be read first.
    song.sortName = entry.value("sortName", song.name);
    Take(entry, "artist", song.artist);
    Take(entry, "sortNumber", song.sortNumber);
    Take(entry, "bundleVersion", song.bundleVersion);
    Take(entry, "soundVersion", song.soundVersion);
    Take(entry, "chartVersion", song.chartVersion);
    Take(entry, "jacketVersion", song.jacketVersion);
    Take(entry, "previewVersion", song.previewVersion);
    Take(entry, "bpm", song.bpm);
    Take(entry, "text", song.text);
    // All three scores are required, and their order sets the indexes: 0 easy, 1 normal, 2 hard.
    const json& highest = entry.at("highestScores");
    song.highestScores = {highest.at("easy").get<int>(), highest.at("normal").get<int>(),
                          highest.at("hard").get<int>()};
    return song;
}

CardDefinition ReadCard(const json& entry)
{
    CardDefinition card;
    card.id = entry.at("id").get<int>();
    card.name = entry.at("name").get<std::string>();
    card.rarity = entry.at("rarity").get<std::string>();
    card.attribute = entry.at("attribute").get<std::string>();
    // Without these members songId and evolvesTo stay 0; Check takes an evolvesTo of 0 as no
    // evolution.
    Take(entry, "songId", card.songId);
    Take(entry, "iconVersion", card.iconVersion);
    Take(entry, "pictureVersion", card.pictureVersion);
    Take(entry, "text", card.text);
    Take(entry, "evolvesTo", card.evolvesTo);
    return card;
}

ShopItem ReadShopItem(const json& entry)
{
    ShopItem item;
    item.id = entry.at("id").get<int>();
    item.name = entry.at("name").get<std::string>();
    item.category = entry.at("category").get<int>();
    Take(entry, "text", item.text);
    Take(entry, "counterId", item.counterId);
    Take(entry, "songId", item.songId);
    // An item without a price keeps 0, which IsFreeSong reads as free.
    Take(entry, "price", item.price);
    Take(entry, "pictureVersion", item.pictureVersion);
    Take(entry, "amount", item.amount);
    return item;
}

Rival ReadRival(const json& entry)
{
    Rival rival;
    rival.id = entry.at("id").get<int>();
    rival.name = entry.at("name").get<std::string>();
    rival.leaderCard = entry.at("leaderCard").get<int>();
    // Keys are song ids as text, as in {"7": [900, 500, 700, 900]}, where 900 is the best of all
    // and the rest are easy, normal and hard. Fewer than four values throw.
    for (const auto& [song, values] : entry.at("scores").items())
        rival.scores[std::stoi(song)] = values.get<std::array<std::int64_t, 4>>();
    return rival;
}

Notice ReadNotice(const json& entry)
{
    Notice notice;
    notice.id = entry.at("id").get<int>();
    notice.title = entry.at("title").get<std::string>();
    Take(entry, "kind", notice.kind);
    Take(entry, "body", notice.body);
    // Falls back to the body, so the body has to be taken first; with neither given, both stay
    // empty.
    notice.text = entry.value("text", notice.body);
    const std::vector<int> date = entry.at("date").get<std::vector<int>>();
    // Has to come before the indexing below, which would read past the end of a shorter list.
    // ReadList adds the file's path to this message.
    if (date.size() != 3)
        throw std::runtime_error("the date of notice " + std::to_string(notice.id) + " is not [year, month, day]");
    notice.year = date[0];
    notice.month = date[1];
    notice.day = date[2];
    if (entry.contains("present"))
    {
        const json& present = entry.at("present");
        Take(present, "cards", notice.present.cards);
        notice.present.items = ReadCounts(present, "items");
        Take(present, "shopItemId", notice.present.shopItemId);
    }
    return notice;
}

// Unlike the optional members of the records, nearly everything here is read with at(), so a
// missing member stops the load instead of leaving the default from Rules. Only the maps read by
// ReadCounts may be absent, and are then empty. maxScore is not read here; Load works it out from
// the songs.
Rules ReadRules(const std::filesystem::path& file)
{
    const json game = ReadFile(file);
    Rules rules;
    try
    {
        const json& version = game.at("version");
        rules.platform = game.at("platform").get<int>();
        rules.minimumVersion = version.at("minimum").get<int>();
        rules.storePage = version.at("storePage").get<std::string>();
        rules.titlePictureVersion = game.at("titlePictureVersion").get<int>();

        const json& stamina = game.at("stamina");
        rules.staminaMax = stamina.at("max").get<int>();
        rules.staminaRecoverySeconds = stamina.at("recoverySeconds").get<std::int64_t>();
        rules.playCost = stamina.at("playCost").get<int>();

        const json& newPlayer = game.at("newPlayer");
        rules.newPlayerItems = ReadCounts(newPlayer, "items");
        rules.newPlayerCards = newPlayer.at("cards").get<std::vector<int>>();
        rules.newPlayerCapacity = newPlayer.at("cardCapacity").get<int>();
        rules.newPlayerCurrency = newPlayer.at("currency").get<int>();

        const json& levels = game.at("levels");
        rules.levelFirstExperience = levels.at("firstExperience").get<int>();
        rules.levelStepExperience = levels.at("stepExperience").get<int>();
        rules.maxLevel = levels.at("max").get<int>();
        rules.capacityPerLevel = levels.at("capacityPerLevel").get<int>();

        const json& cards = game.at("cards");
        rules.cardLevelFirstExperience = cards.at("firstExperience").get<int>();
        rules.cardLevelStepExperience = cards.at("stepExperience").get<int>();
        rules.materialLevelExperience = cards.at("materialLevelExperience").get<int>();
        rules.maxMaterials = cards.at("maxMaterials").get<int>();
        // The member names become the keys of the map, and they are the only rarities a card may
        // name, as Check enforces.
        for (const auto& [name, rarity] : cards.at("rarities").items())
        {
            RarityRules& into = rules.rarities[name];
            into.maxLevel = rarity.at("maxLevel").get<int>();
            into.experience = rarity.at("experience").get<int>();
            into.rateStep = rarity.at("rateStep").get<double>();
            into.weight = rarity.at("weight").get<int>();
        }

        const json& play = game.at("play");
        rules.playExperience = play.at("experience").get<std::map<std::string, int>>();
        rules.failedExperienceShare = play.at("failedExperienceShare").get<double>();
        rules.rankBonusPercent = play.at("rankBonusPercent").get<std::map<std::string, int>>();
        // These keys are numbers, so ReadCounts converts them; the two maps above keep their text
        // keys and must be present.
        rules.speedBonusPercent = ReadCounts(play, "speedBonusPercent");
        rules.boostBonusPercent = play.at("boostBonusPercent").get<int>();

        const json& invitation = game.at("invitation");
        rules.inviterItems = ReadCounts(invitation, "inviterItems");
        rules.inviteeItems = ReadCounts(invitation, "inviteeItems");

        const json& headline = game.at("headline");
        rules.headline.id = headline.at("id").get<int>();
        rules.headline.title = headline.at("title").get<std::string>();
        rules.headline.text = headline.at("text").get<std::string>();
        rules.headline.date = headline.at("date").get<std::string>();
    }
    catch (const std::exception& error)
    {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
    return rules;
}

// A linear search that gives the first match or null. The pointer leads into the vector, so it is
// good only as long as the catalogue that holds the records.
template <class Record>
const Record* FindById(const std::vector<Record>& records, int id)
{
    const auto found =
        std::find_if(records.begin(), records.end(), [id](const Record& record) { return record.id == id; });
    return found != records.end() ? &*found : nullptr;
}

template <class Record>
void CheckUnique(const std::vector<Record>& records, const std::filesystem::path& file, const char* what)
{
    std::set<int> ids;
    for (const Record& record : records)
    {
        // insert() reports false in `second` when the id is already in the set: for the ids 3, 5,
        // 3 the third insert fails and 3 is named.
        if (!ids.insert(record.id).second)
            throw std::runtime_error(file.string() + ": " + what + " " + std::to_string(record.id) + " is given twice");
    }
}
} // namespace

Catalogue Catalogue::Load(const std::filesystem::path& folder)
{
    Catalogue catalogue;
    catalogue.m_Rules = ReadRules(folder / "game.json");
    catalogue.m_Songs = ReadList<Song>(folder / "songs.json", ReadSong);
    catalogue.m_Cards = ReadList<CardDefinition>(folder / "cards.json", ReadCard);
    catalogue.m_ShopItems = ReadList<ShopItem>(folder / "shop.json", ReadShopItem);
    catalogue.m_Notices = ReadList<Notice>(folder / "notices.json", ReadNotice);
    catalogue.m_Tips =
        ReadList<std::string>(folder / "tips.json", [](const json& entry) { return entry.get<std::string>(); });
    catalogue.m_Rivals = ReadList<Rival>(folder / "rivals.json", ReadRival);
    // Needs both the rules and the songs, since ReadRules leaves maxScore at 0. Songs with {100,
    // 200, 300} and {150, 250, 280} give 300; without songs it stays 0.
    for (const Song& song : catalogue.m_Songs)
        catalogue.m_Rules.maxScore =
            std::max(catalogue.m_Rules.maxScore, *std::ranges::max_element(song.highestScores));
    // Comes last because the references cross files: rivals name cards and songs, and cards name
    // rarities from the rules.
    catalogue.Check(folder);
    return catalogue;
}

// Throws at the first mistake found, so a folder with several shows them one start at a time.
void Catalogue::Check(const std::filesystem::path& folder) const
{
    // Each mistake is told with the file of the record that refers to another.
    const auto fail = [&folder](const char* file, const std::string& text) {
        throw std::runtime_error((folder / file).string() + ": " + text);
    };
    // Ids must be unique because FindById stops at the first match, and a second record with the
    // same id could never be reached.
    CheckUnique(m_Songs, folder / "songs.json", "Song");
    CheckUnique(m_Cards, folder / "cards.json", "Card");
    CheckUnique(m_ShopItems, folder / "shop.json", "Shop item");
    CheckUnique(m_Notices, folder / "notices.json", "Notice");
    CheckUnique(m_Rivals, folder / "rivals.json", "Rival");
    for (const Song& song : m_Songs)
    {
        if (*std::ranges::min_element(song.highestScores) < 0)
            fail("songs.json", "Song " + std::to_string(song.id) + " has a highest score below 0");
    }
    for (const Rival& rival : m_Rivals)
    {
        if (FindCard(rival.leaderCard) == nullptr)
            fail("rivals.json", "Rival " + std::to_string(rival.id) + " leads with an unknown card");
        for (const auto& [songId, values] : rival.scores)
        {
            if (FindSong(songId) == nullptr)
                fail("rivals.json", "Rival " + std::to_string(rival.id) + " has a score of an unknown song");
        }
    }
    for (const CardDefinition& card : m_Cards)
    {
        // Lets GetRarity look up the rarity of any loaded card without throwing.
        if (!m_Rules.rarities.contains(card.rarity))
            fail("cards.json", "Card " + std::to_string(card.id) + " has the unknown rarity " + card.rarity);
        if (card.evolvesTo != 0 && FindCard(card.evolvesTo) == nullptr)
            fail("cards.json", "Card " + std::to_string(card.id) + " evolves into an unknown card");
    }
    for (const int cardId : m_Rules.newPlayerCards)
    {
        if (FindCard(cardId) == nullptr)
            fail("game.json", "A new player's card " + std::to_string(cardId) + " is not defined");
    }
    for (const Notice& notice : m_Notices)
    {
        for (const int cardId : notice.present.cards)
        {
            if (FindCard(cardId) == nullptr)
                fail("notices.json", "Notice " + std::to_string(notice.id) + " gives an unknown card");
        }
    }
    if (m_Rules.staminaMax < 1 || m_Rules.staminaRecoverySeconds < 1 || m_Rules.maxLevel < 1 ||
        m_Rules.maxMaterials < 1)
        fail("game.json", "stamina, levels and materials must be positive");
}

const Song* Catalogue::FindSong(int id) const
{
    return FindById(m_Songs, id);
}

const CardDefinition* Catalogue::FindCard(int id) const
{
    return FindById(m_Cards, id);
}

const ShopItem* Catalogue::FindShopItem(int id) const
{
    return FindById(m_ShopItems, id);
}

// Both conditions must hold: an item that names the song under another category is passed over. If
// several items match, the first in the order of shop.json counts.
const ShopItem* Catalogue::FindSongItem(int songId) const
{
    const auto found = std::find_if(m_ShopItems.begin(), m_ShopItems.end(), [songId](const ShopItem& item) {
        return item.songId == songId && item.category == 4;
    });
    return found != m_ShopItems.end() ? &*found : nullptr;
}

const Notice* Catalogue::FindNotice(int id) const
{
    return FindById(m_Notices, id);
}

// Throws std::out_of_range for a name the rules do not define, where the Find methods would return
// null. The reference points into the rules of this catalogue.
const RarityRules& Catalogue::GetRarity(const std::string& rarity) const
{
    return m_Rules.rarities.at(rarity);
}

// An id that belongs to no song has no shop item either and so counts as free; a caller that needs
// the song to exist has to ask FindSong as well.
bool Catalogue::IsFreeSong(int songId) const
{
    const ShopItem* item = FindSongItem(songId);
    return item == nullptr || item->price == 0;
}
