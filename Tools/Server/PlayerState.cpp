// The steps that the endpoints share: finding the caller, the profile reply and granting cards.
#include "Tools/Server/GameServer.h"

#include <algorithm>
#include <utility>

namespace
{
// The code LoadPlayer refuses with, the same for an empty, malformed or unmatched key, so the
// reply doesn't tell these cases apart.
constexpr int kUnknownPlayer = 401;
constexpr std::size_t kPlayerKeyLength = 32;

// True for exactly 32 characters, each a digit or a lowercase a to f. Uppercase hex fails, and so
// does an empty text, by its length.
bool IsPlayerKey(const std::string& text)
{
    return text.size() == kPlayerKeyLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}
} // namespace

// Every failure leaves by the throw, so a returned player always has a row in the store. The
// stamina is brought up to now in the returned copy only; nothing here saves it.
Player GameServer::LoadPlayer(const Arguments& arguments, std::int64_t now)
{
    const std::string key = arguments.Text("player", 64);
    std::optional<Player> player = IsPlayerKey(key) ? m_Store.FindByKey(key) : std::nullopt;
    if (!player)
        throw Refusal{kUnknownPlayer, "This player is not known to the server."};
    // The identifier of a take-over is in use: the password it replaced is used up once the request ends, whatever
    // its answer, outside the endpoint's transaction.
    if (m_Store.FindSparePassword(player->row))
        m_UsedSparePasswords.push_back(player->row);
    player->stamina = GameRules::Recover(m_Catalogue.GetRules(), player->stamina, now);
    return *player;
}

void GameServer::DropUsedSparePasswords()
{
    // The exchange empties the member before the first drop, so a second call finds nothing to do,
    // even if a drop throws midway.
    for (const std::int64_t row : std::exchange(m_UsedSparePasswords, {}))
        m_Store.DropSparePassword(row);
}

// Only an empty key makes a guest. A malformed one doesn't, and LoadPlayer refuses it.
bool GameServer::IsGuest(const Arguments& arguments) const
{
    return arguments.Text("player", 64).empty();
}

void GameServer::CheckPlatform(const Arguments& arguments) const
{
    const int platform = m_Catalogue.GetRules().platform;
    // The rules' platform is passed as both bounds, which leaves one value in range. The result is
    // dropped because only the check matters.
    arguments.Integer("platform", platform, platform);
}

void GameServer::GiveFreeSongs(const Player& player)
{
    for (const Song& song : m_Catalogue.GetSongs())
    {
        // Songs already recorded are skipped, so their values survive and calling this again adds
        // nothing.
        if (m_Catalogue.IsFreeSong(song.id) && !m_Store.FindSong(player.row, song.id))
            m_Store.SaveSong(player.row, SongRecord{song.id, {}});
    }
}

LevelSpan GameServer::CardLevel(const OwnedCard& card) const
{
    const CardDefinition* definition = m_Catalogue.FindCard(card.cardId);
    // A card whose definition isn't in the catalogue gets default rarity rules instead of a null
    // dereference.
    const RarityRules rarity = definition != nullptr ? m_Catalogue.GetRarity(definition->rarity) : RarityRules{};
    return GameRules::CardLevel(m_Catalogue.GetRules(), rarity, card.experience);
}

Json GameServer::CardJson(const OwnedCard& card) const
{
    const CardDefinition* definition = m_Catalogue.FindCard(card.cardId);
    const RarityRules rarity = definition != nullptr ? m_Catalogue.GetRarity(definition->rarity) : RarityRules{};
    const LevelSpan span = GameRules::CardLevel(m_Catalogue.GetRules(), rarity, card.experience);
    Json json;
    json["uid"] = card.uid;
    json["cardId"] = card.cardId;
    // The level is worked out from the experience on each call, so it follows the current rules.
    json["level"] = span.level;
    json["experience"] = card.experience;
    json["levelExperience"] = span.start;
    json["nextLevelExperience"] = span.next;
    json["maxLevel"] = rarity.maxLevel;
    json["rate"] = GameRules::CardRate(rarity, span.level);
    return json;
}

// Cards, songs, items and owed rewards are read from the store, but the other player values come
// from the argument. A caller that changed either must have both up to date before calling.
Json GameServer::ProfileJson(const Player& player)
{
    const Rules& rules = m_Catalogue.GetRules();
    const LevelSpan span = GameRules::PlayerLevel(rules, player.experience);
    Json profile;
    profile["name"] = player.name;
    profile["accountId"] = player.accountId;
    profile["password"] = player.password;
    // Starting from an array makes a player without cards give an empty list instead of null.
    profile["cards"] = Json::array();
    for (const OwnedCard& card : m_Store.GetCards(player.row))
        profile["cards"].push_back(CardJson(card));
    profile["songs"] = Json::array();
    for (const SongRecord& record : m_Store.GetSongs(player.row))
    {
        profile["songs"].push_back({{"songId", record.songId},
                                    {"value0", record.values[0]},
                                    {"value1", record.values[1]},
                                    {"value2", record.values[2]},
                                    {"value3", record.values[3]}});
    }
    profile["items"] = Json::array();
    for (const auto& [itemId, count] : m_Store.GetItems(player.row))
        profile["items"].push_back({{"id", itemId}, {"count", count}});
    profile["experience"] = player.experience;
    profile["level"] = span.level;
    profile["stamina"] = player.stamina.count;
    profile["cardCapacity"] = player.cardCapacity;
    profile["leaderUid"] = player.leaderUid;
    profile["currency"] = player.currency;
    // Clears per thousand plays: 3 clears in 4 plays give 3000 / 4 = 750. The test keeps a player
    // without plays from dividing by zero.
    profile["rate"] = player.plays > 0 ? player.clears * 1000 / player.plays : 0;
    profile["levelExperience"] = span.start;
    profile["nextLevelExperience"] = span.next;
    profile["nextStaminaTime"] = player.stamina.nextTime;
    profile["timeStamp"] = player.changedAt;
    profile["points"] = player.points;
    profile["staminaMax"] = rules.staminaMax;
    // The songs whose cleared play's reward has not been drawn: the game offers them again.
    profile["rewardSongs"] = m_Store.GetOwedRewardSongs(player.row);
    return profile;
}

int GameServer::FreeCardSlots(const Player& player)
{
    // More cards than capacity count as no room: 50 - 53 = -3 becomes 0.
    return std::max(0, player.cardCapacity - m_Store.CountCards(player.row));
}

Json GameServer::GrantCards(const Player& player, const std::vector<int>& cardIds)
{
    // The whole list is checked before the first card is added, so a refusal grants none. With 2
    // free slots, 3 cards are refused and 2 pass; an empty list passes even when the box is full.
    if (static_cast<int>(cardIds.size()) > FreeCardSlots(player))
        throw Refusal{400, "The card box is full."};
    Json granted = Json::array();
    // A repeated id adds a card each time, and the reply keeps the order of the list.
    for (const int cardId : cardIds)
        granted.push_back({{"uid", m_Store.AddCard(player.row, cardId)}, {"cardId", cardId}});
    return granted;
}
