#pragma once

// What every player sees alike: songs, card definitions, shop items, notices, loading tips and the rules of play,
// read once from the JSON files of a content folder. A file that is missing, is not JSON or lacks a member stops the
// start with the file's name. Read-only after loading, so any thread may read it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct Song
{
    int id = 0;
    std::string name;
    std::string sortName;
    std::string artist;
    std::uint32_t sortNumber = 0;
    int bundleVersion = 1;
    int soundVersion = 1;
    int chartVersion = 1;
    int jacketVersion = 1;
    int previewVersion = 1;
    int bpm = 120;
    std::string text;
    // The highest score each chart can give, easy, normal and hard: a score above it is refused.
    std::array<int, 3> highestScores{};
};

struct CardDefinition
{
    int id = 0;
    std::string name;
    std::string rarity;
    std::string attribute;
    int songId = 0;
    int iconVersion = 1;
    int pictureVersion = 1;
    std::string text;
    int evolvesTo = 0;
};

struct ShopItem
{
    int id = 0;
    std::string name;
    std::string text;
    int category = 0;
    int counterId = 0;
    int songId = 0;
    int price = 0;
    int pictureVersion = 1;
    int amount = 1;
};

struct Present
{
    std::vector<int> cards;
    std::map<int, int> items;
    int shopItemId = 0;
};

struct Notice
{
    int id = 0;
    int kind = 0;
    std::string title;
    std::string body;
    std::string text;
    int year = 0;
    int month = 0;
    int day = 0;
    Present present;

    bool HasPresent() const { return !present.cards.empty() || !present.items.empty(); }
};

// A rival of the rankings: a player the server keeps with a leader card and best scores of its own.
struct Rival
{
    int id = 0;
    std::string name;
    int leaderCard = 0;
    std::map<int, std::array<std::int64_t, 4>> scores; // by song: best of all, then best on each difficulty
};

struct RarityRules
{
    int maxLevel = 20;
    int experience = 100;
    double rateStep = 0.01;
    int weight = 1;
};

struct Rules
{
    int platform = 2;
    int minimumVersion = 1;
    std::string storePage;
    int titlePictureVersion = 1;

    int staminaMax = 5;
    std::int64_t staminaRecoverySeconds = 720;
    int playCost = 1;

    std::string playerNamePrefix;
    std::map<int, int> newPlayerItems;
    std::vector<int> newPlayerCards;
    int newPlayerCapacity = 30;
    int newPlayerCurrency = 0;

    int levelFirstExperience = 100;
    int levelStepExperience = 50;
    int maxLevel = 99;
    int capacityPerLevel = 1;

    int cardLevelFirstExperience = 100;
    int cardLevelStepExperience = 60;
    int materialLevelExperience = 20;
    int maxMaterials = 5;
    std::map<std::string, RarityRules> rarities;

    std::map<std::string, int> playExperience;
    double failedExperienceShare = 0.5;
    std::map<std::string, int> rankBonusPercent;
    std::map<int, int> speedBonusPercent;
    int boostBonusPercent = 10;
    // The highest score of any chart, from the songs.
    int maxScore = 0;

    std::map<int, int> inviterItems;
    std::map<int, int> inviteeItems;

    struct Headline
    {
        int id = 0;
        std::string title;
        std::string text;
        std::string date;
    } headline;
};

class Catalogue final
{
public:
    // Reads game.json, songs.json, cards.json, shop.json, notices.json, tips.json and rivals.json of the folder.
    static Catalogue Load(const std::filesystem::path& folder);

    const Rules& GetRules() const { return m_Rules; }
    const std::vector<Song>& GetSongs() const { return m_Songs; }
    const std::vector<CardDefinition>& GetCards() const { return m_Cards; }
    const std::vector<ShopItem>& GetShopItems() const { return m_ShopItems; }
    const std::vector<Notice>& GetNotices() const { return m_Notices; }
    const std::vector<std::string>& GetTips() const { return m_Tips; }
    const std::vector<Rival>& GetRivals() const { return m_Rivals; }

    const Song* FindSong(int id) const;
    const CardDefinition* FindCard(int id) const;
    const ShopItem* FindShopItem(int id) const;
    const ShopItem* FindSongItem(int songId) const;
    const Notice* FindNotice(int id) const;
    const RarityRules& GetRarity(const std::string& rarity) const;

    // A song is free when no shop item asks a price for it; every player owns the free songs.
    bool IsFreeSong(int songId) const;

private:
    void Check(const std::filesystem::path& folder) const;

    Rules m_Rules;
    std::vector<Song> m_Songs;
    std::vector<CardDefinition> m_Cards;
    std::vector<ShopItem> m_ShopItems;
    std::vector<Notice> m_Notices;
    std::vector<std::string> m_Tips;
    std::vector<Rival> m_Rivals;
};
