#pragma once

// The players' state in one SQLite file: accounts, owned cards, song records, item counts, read notices, taken
// presents and pending reward draws. Every query names the player it acts for, so a card or item of another
// player is never found. Not thread-safe: the server serialises its use.
//
// A player's key is never stored: the file keeps its HMAC-SHA-256 under a random secret of the file's own, and finds
// players by that. A file of before, which held the keys themselves, is rewritten so on opening. The file, its
// journal files and its folder are made readable by their owner alone, since they still hold the take-over
// passwords, which the profile must show.
#include "Tools/Server/Database.h"
#include "Tools/Server/GameRules.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct Player
{
    std::int64_t row = 0;
    std::string keyHash; // what the store keeps of the unguessable identifier the client sends
    std::string name;
    std::string accountId; // what another device enters to take the account over, and the invitation code
    std::string password;  // the take-over password, shown to its owner
    std::int64_t experience = 0;
    int currency = 0;
    int points = 0;
    Stamina stamina;
    int cardCapacity = 0;
    std::int64_t leaderUid = 0;
    int plays = 0;
    int clears = 0;
    int startedPlays = 0; // plays paid for with stamina and not yet scored
    bool boostArmed = false;
    bool invited = false;
    std::string deviceToken;
    std::int64_t changedAt = 0;
};

struct OwnedCard
{
    std::int64_t uid = 0;
    int cardId = 0;
    std::int64_t experience = 0;
};

struct SongRecord
{
    int songId = 0;
    std::array<std::int64_t, 4> values{}; // best of all, then best on each of the three difficulties
};

struct RankRow
{
    std::string name;
    std::int64_t score = 0;
    int rank = 0;
    int rate = 0;
    int leaderCardId = 0;
    std::int64_t leaderExperience = 0;
};

struct GivenReward
{
    int cardId = 0;
    std::int64_t uid = 0;
};

class PlayerStore final
{
public:
    // A missing file is made anew, whole or not at all. A file that cannot be opened, is not a database, or is not
    // a whole store of this server or an earlier one (a table missing, one with other columns) stops with the file's
    // name, and is left as it was. The caller sees to it that no other process uses the file.
    explicit PlayerStore(const std::filesystem::path& file);

    Database& GetDatabase() { return m_Database; }

    // What the store keeps of a key: 64 lowercase hexadecimal digits.
    std::string HashKey(const std::string& key) const;
    std::optional<Player> FindByKey(const std::string& key);
    std::optional<Player> FindByAccount(const std::string& accountId);
    bool IsKeyTaken(const std::string& key);
    bool IsAccountTaken(const std::string& accountId);
    std::int64_t Create(const Player& player);
    // Writes every field but the row, and stamps the change time.
    void Save(Player& player, std::int64_t now);

    std::vector<OwnedCard> GetCards(std::int64_t player);
    std::optional<OwnedCard> FindCard(std::int64_t player, std::int64_t uid);
    int CountCards(std::int64_t player);
    std::int64_t AddCard(std::int64_t player, int cardId);
    void RemoveCard(std::int64_t player, std::int64_t uid);
    void SetCardExperience(std::int64_t player, std::int64_t uid, std::int64_t experience);
    std::set<int> GetObtainedCards(std::int64_t player);

    std::vector<SongRecord> GetSongs(std::int64_t player);
    std::optional<SongRecord> FindSong(std::int64_t player, int songId);
    void SaveSong(std::int64_t player, const SongRecord& record);

    std::map<int, int> GetItems(std::int64_t player);
    int GetItem(std::int64_t player, int itemId);
    void AddItems(std::int64_t player, const std::map<int, int>& counts);
    void SetItem(std::int64_t player, int itemId, int count);

    bool IsNoticeRead(std::int64_t player, int noticeId);
    void MarkNoticeRead(std::int64_t player, int noticeId);
    bool HasTakenPresent(std::int64_t player, int noticeId);
    // True once per player and notice.
    bool TakePresent(std::int64_t player, int noticeId);

    // The password that a take-over replaced stays good until the new key has been used once, so that a device
    // that could not keep the new key can take the account over again with the password its player knows. A
    // take-over keeps the first such password only.
    std::optional<std::string> FindSparePassword(std::int64_t player);
    void KeepSparePassword(std::int64_t player, const std::string& password);
    void DropSparePassword(std::int64_t player);

    // A cleared play owes one reward draw for its song until it is drawn.
    int GetRewardDraws(std::int64_t player, int songId);
    void SetRewardDraws(std::int64_t player, int songId, int count);
    // The songs whose reward is owed, in song order.
    std::vector<int> GetOwedRewardSongs(std::int64_t player);
    // The card the last draw for a song gave, kept until the song's next clear, so that a draw asked for again
    // (its reply lost) hands the same card and draws none.
    std::optional<GivenReward> FindGivenReward(std::int64_t player, int songId);
    void KeepGivenReward(std::int64_t player, int songId, const GivenReward& reward);
    void DropGivenReward(std::int64_t player, int songId);

    // Players ordered by one song value, best first; ranks count from 1, equal values share a rank.
    std::vector<RankRow> GetRanking(int songId, int column, int start, int count);
    int RankOf(int songId, int column, std::int64_t value);

private:
    void MoveToHashedKeys();

    std::filesystem::path m_File;
    Database m_Database;
    std::string m_KeySecret;
};
