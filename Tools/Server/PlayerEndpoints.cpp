// Endpoints that change a player's state. Each runs in one transaction: it refuses before anything is written, or
// writes everything and commits, so a killed server leaves either the old state or the new one.
#include "Tools/Server/GameServer.h"
#include "Tools/Server/PlayerName.h"
#include "Tools/Server/Random.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <set>

namespace
{
constexpr int kRefused = 400;
constexpr std::size_t kPlayerKeyBytes = 16;
constexpr std::size_t kAccountIdLength = 10;
constexpr std::size_t kPasswordLength = 8;
constexpr std::string_view kAccountDigits = "0123456789";
// No 0, O, 1, I: a password is read from the screen and typed on another device.
constexpr std::string_view kPasswordLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr std::size_t kMaxDeviceToken = 256;

constexpr std::array<std::string_view, 3> kDifficultyNames = {"easy", "normal", "hard"};
// The client's seven rank letters from best to worst; the last is a failed play.
constexpr std::array<std::string_view, 7> kRankLetters = {"S", "A", "B", "C", "D", "E", "F"};
constexpr std::string_view kFailedRank = "F";

enum class PlayItem
{
    Recovery = 1,   // fills stamina
    FullCharge = 2, // starts a play with a full charge gauge
    ScoreBoost = 3, // adds the boost bonus to the next score
};

// Compares without stopping at the first difference, so the time taken tells nothing about the password.
bool SameText(const std::string& a, const std::string& b)
{
    unsigned difference = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(i < b.size() ? b[i] : 0);
    return difference == 0;
}

[[noreturn]] void Refuse(const std::string& text)
{
    throw Refusal{kRefused, text};
}

std::int64_t Share(std::int64_t score, int percent)
{
    return score * percent / 100;
}

// A fresh key for the player: the store keeps its hash, and the key itself goes to the client once.
std::string GiveNewKey(PlayerStore& store, Player& player)
{
    std::string key;
    do
        key = Random::HexText(kPlayerKeyBytes);
    while (store.IsKeyTaken(key));
    player.keyHash = store.HashKey(key);
    return key;
}

// A guesser gets few tries. A client address makes at most ten wrong attempts in ten minutes (wrong take-overs of
// any accounts, made-up accounts and unknown invitation codes alike); past that, its take-overs and invitations are
// refused without a look. An account that took five wrong passwords in the window is refused to every address that
// made a wrong attempt in it, and still looked at for an address that made none: whoever holds the account id
// cannot lock its owner out, and each further address gets one guess.
constexpr std::size_t kWrongAttemptsPerAddress = 10;
constexpr std::size_t kWrongTakeOversPerAccount = 5;
constexpr std::string_view kTooManyAttempts = "There were too many wrong attempts: try again later.";

// A device registers once; a client address makes at most this many players in the window.
constexpr std::size_t kRegistrationsPerAddress = 20;

std::int64_t SteadySeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void GameServer::SeedRivals()
{
    const Rules& rules = m_Catalogue.GetRules();
    const std::lock_guard lock(m_Lock);
    for (const Rival& rival : m_Catalogue.GetRivals())
    {
        // A rival's account is known by a text no player's account can have; its key and password are random, so
        // nobody can play as it or take it over.
        const std::string accountId = "rival-" + std::to_string(rival.id);
        if (m_Store.FindByAccount(accountId))
            continue;
        Transaction transaction(m_Store.GetDatabase());
        Player player;
        GiveNewKey(m_Store, player);
        player.accountId = accountId;
        player.password = Random::Text(kPasswordLength, kPasswordLetters);
        player.name = rival.name;
        player.stamina = GameRules::Full(rules);
        player.cardCapacity = rules.newPlayerCapacity;
        player.changedAt = UnixNow();
        player.row = m_Store.Create(player);
        player.leaderUid = m_Store.AddCard(player.row, rival.leaderCard);
        for (const auto& [songId, values] : rival.scores)
            m_Store.SaveSong(player.row, SongRecord{songId, values});
        m_Store.Save(player, player.changedAt);
        transaction.Commit();
    }
}

Json GameServer::Register(const Arguments& arguments)
{
    const Rules& rules = m_Catalogue.GetRules();
    const std::string name = arguments.Single("name");
    if (const std::optional<std::string> refusal = NameRefusal(name))
        Refuse(*refusal);
    const std::int64_t now = SteadySeconds();
    if (m_Registrations.Count(arguments.Client(), now) >= kRegistrationsPerAddress)
        Refuse("Too many players were made here just now. Try again later.");
    while (!m_NewPlayerTimes.empty() && m_NewPlayerTimes.front() <= now - m_NewPlayerWindow)
        m_NewPlayerTimes.pop_front();
    if (m_NewPlayerTimes.size() >= m_NewPlayersPerWindow)
        Refuse("Too many players were made just now. Try again later.");

    Transaction transaction(m_Store.GetDatabase());
    Player player;
    const std::string key = GiveNewKey(m_Store, player);
    do
        player.accountId = Random::Text(kAccountIdLength, kAccountDigits);
    while (m_Store.IsAccountTaken(player.accountId));
    player.password = Random::Text(kPasswordLength, kPasswordLetters);
    player.name = name;
    player.stamina = GameRules::Full(rules);
    player.cardCapacity = rules.newPlayerCapacity;
    player.currency = rules.newPlayerCurrency;
    player.changedAt = UnixNow();
    player.row = m_Store.Create(player);

    const Json granted = GrantCards(player, rules.newPlayerCards);
    if (!granted.empty())
        player.leaderUid = granted.front()["uid"].get<std::int64_t>();
    m_Store.AddItems(player.row, rules.newPlayerItems);
    GiveFreeSongs(player);
    m_Store.Save(player, player.changedAt);
    transaction.Commit();
    m_Registrations.Add(arguments.Client(), now);
    m_NewPlayerTimes.push_back(now);
    return {{"playerId", key}};
}

void GameServer::BoundNewPlayers(std::size_t count, std::int64_t windowSeconds)
{
    if (count == 0 || windowSeconds <= 0)
        throw std::invalid_argument("The bound of new players needs a count and a window of at least 1");
    m_NewPlayersPerWindow = count;
    m_NewPlayerWindow = windowSeconds;
}

Json GameServer::TakeOver(const Arguments& arguments)
{
    const std::string accountId = arguments.Text("account", 32);
    const std::string password = arguments.Text("password", 32);
    const std::int64_t now = SteadySeconds();
    const std::string& client = arguments.Client();
    const std::size_t wrongHere = m_WrongAttemptsByAddress.Count(client, now);
    if (wrongHere >= kWrongAttemptsPerAddress ||
        (wrongHere > 0 && m_WrongTakeOversByAccount.Count(accountId, now) >= kWrongTakeOversPerAccount))
        Refuse(std::string(kTooManyAttempts));
    Transaction transaction(m_Store.GetDatabase());
    std::optional<Player> player = m_Store.FindByAccount(accountId);
    const std::optional<std::string> spare = player ? m_Store.FindSparePassword(player->row) : std::nullopt;
    const bool matches =
        player.has_value() && (SameText(player->password, password) || (spare && SameText(*spare, password)));
    if (!matches)
    {
        m_WrongAttemptsByAddress.Add(client, now);
        // Only accounts that exist are counted one by one, so made-up ones take no memory.
        if (player)
            m_WrongTakeOversByAccount.Add(accountId, now);
        Refuse("The account id or the password is wrong. Check both on the SUPPORT screen of the device that has the "
               "player, then try again.");
    }
    m_WrongTakeOversByAccount.Clear(accountId);
    // The device that gave the account up loses it: its identifier stops working. The password is used up once the
    // new identifier is first used; until then it still serves, since the device that asked may not have kept the
    // identifier (a full disk, a kill), and nobody else holds the player.
    m_Store.KeepSparePassword(player->row, player->password);
    const std::string key = GiveNewKey(m_Store, *player);
    player->password = Random::Text(kPasswordLength, kPasswordLetters);
    player->deviceToken.clear();
    m_Store.Save(*player, UnixNow());
    transaction.Commit();
    return {{"playerId", key}};
}

Json GameServer::Profile(const Arguments& arguments, const char* view)
{
    if (arguments.Text("view", 1) != view)
        Refuse("This profile view is not known.");
    Transaction transaction(m_Store.GetDatabase());
    const Player player = LoadPlayer(arguments, UnixNow());
    // Songs added to the catalogue since the player's last visit are theirs too.
    GiveFreeSongs(player);
    Json profile = ProfileJson(player);
    transaction.Commit();
    return profile;
}

Json GameServer::Invite(const Arguments& arguments)
{
    const std::string code = arguments.Text("code", 32);
    Transaction transaction(m_Store.GetDatabase());
    const std::int64_t now = UnixNow();
    Player player = LoadPlayer(arguments, now);
    // An unknown code tells that no account has that id: it counts as a wrong attempt of the address.
    const std::string& client = arguments.Client();
    if (m_WrongAttemptsByAddress.Count(client, SteadySeconds()) >= kWrongAttemptsPerAddress)
        Refuse(std::string(kTooManyAttempts));
    std::optional<Player> inviter = m_Store.FindByAccount(code);
    if (!inviter)
    {
        m_WrongAttemptsByAddress.Add(client, SteadySeconds());
        Refuse("This invitation code is not known.");
    }
    if (inviter->row == player.row)
        Refuse("An invitation code of one's own does not count.");
    if (player.invited)
        Refuse("An invitation code has been entered already.");
    player.invited = true;
    m_Store.AddItems(player.row, m_Catalogue.GetRules().inviteeItems);
    m_Store.AddItems(inviter->row, m_Catalogue.GetRules().inviterItems);
    m_Store.Save(player, now);
    m_Store.Save(*inviter, now);
    transaction.Commit();
    return Json::object();
}

Json GameServer::UseStamina(const Arguments& arguments)
{
    const Rules& rules = m_Catalogue.GetRules();
    const int amount = arguments.Integer("use", 0, rules.staminaMax);
    // A new installation plays its first song before it has a player: a guest always has full stamina.
    if (IsGuest(arguments))
        return {{"stamina", rules.staminaMax}, {"nextStaminaTime", 0}, {"staminaMax", rules.staminaMax}};
    Transaction transaction(m_Store.GetDatabase());
    const std::int64_t now = UnixNow();
    Player player = LoadPlayer(arguments, now);
    // Each play started costs the catalogue's stamina per play.
    const int cost = amount * rules.playCost;
    if (cost > player.stamina.count)
        Refuse("There is not enough stamina for a play.");
    if (amount > 0)
    {
        player.stamina = GameRules::Spend(rules, player.stamina, cost, now);
        ++player.startedPlays;
        m_Store.Save(player, now);
    }
    transaction.Commit();
    return {{"stamina", player.stamina.count},
            {"nextStaminaTime", player.stamina.nextTime},
            {"staminaMax", rules.staminaMax}};
}

Json GameServer::SubmitScore(const Arguments& arguments)
{
    const Rules& rules = m_Catalogue.GetRules();
    const int songId = arguments.Integer("song", 1, INT32_MAX);
    const std::string rank = arguments.Text("rank", 2);
    const std::string difficulty = arguments.Text("difficulty", 16);
    const int speed = arguments.Integer("speed", 1, 8);
    const auto difficultyAt = std::find(kDifficultyNames.begin(), kDifficultyNames.end(), difficulty);
    if (difficultyAt == kDifficultyNames.end())
        Refuse("This difficulty is not known.");
    const Song* song = m_Catalogue.FindSong(songId);
    if (song == nullptr)
        Refuse("This song is not known.");
    // No play of the chart can score more than the catalogue's figure for it.
    const int highest = song->highestScores[static_cast<std::size_t>(difficultyAt - kDifficultyNames.begin())];
    const int score = arguments.Integer("score", 0, highest);
    const bool boost = arguments.Integer("boost", 0, 1) == 1;
    if (std::find(kRankLetters.begin(), kRankLetters.end(), rank) == kRankLetters.end())
        Refuse("This rank is not known.");
    if (!rules.speedBonusPercent.contains(speed))
        Refuse("This speed factor is not known.");

    if (IsGuest(arguments))
        return GuestScore(songId, score, rank, speed);

    Transaction transaction(m_Store.GetDatabase());
    const std::int64_t now = UnixNow();
    Player player = LoadPlayer(arguments, now);
    std::optional<SongRecord> record = m_Store.FindSong(player.row, songId);
    if (!record)
        Refuse("This song is not the player's.");
    if (player.startedPlays < 1)
        Refuse("No play was started for this score.");

    // Bonuses, in reply order: the leader card's, the note speed's, the rank's, the score boost item's.
    const bool failed = rank == kFailedRank;
    std::int64_t leaderBonus = 0;
    std::optional<OwnedCard> leader = m_Store.FindCard(player.row, player.leaderUid);
    if (leader)
    {
        const CardDefinition* definition = m_Catalogue.FindCard(leader->cardId);
        const int rarity = definition != nullptr ? GameRules::RarityIndex(definition->rarity) : 0;
        leaderBonus = std::llround(score * GameRules::LeaderBonus(CardLevel(*leader).level, rarity));
    }
    const std::int64_t speedBonus = Share(score, rules.speedBonusPercent.at(speed));
    const auto rankPercent = rules.rankBonusPercent.find(rank);
    const std::int64_t rankBonus = Share(score, rankPercent != rules.rankBonusPercent.end() ? rankPercent->second : 0);
    const std::int64_t boostBonus = boost && player.boostArmed ? Share(score, rules.boostBonusPercent) : 0;
    const std::int64_t total = score + leaderBonus + speedBonus + rankBonus + boostBonus;

    // A failed play's score is no best: the song's records and rankings keep the cleared plays' scores only.
    if (!failed)
    {
        const std::size_t column = 1 + static_cast<std::size_t>(difficultyAt - kDifficultyNames.begin());
        record->values[0] = std::max(record->values[0], total);
        record->values[column] = std::max(record->values[column], total);
        m_Store.SaveSong(player.row, *record);
    }

    const auto base = rules.playExperience.find(difficulty);
    const int baseExperience = base != rules.playExperience.end() ? base->second : 0;
    const std::int64_t gained = failed ? std::llround(baseExperience * rules.failedExperienceShare) : baseExperience;
    const int levelBefore = GameRules::PlayerLevel(rules, player.experience).level;
    player.experience += gained;
    const int levelAfter = GameRules::PlayerLevel(rules, player.experience).level;
    if (levelAfter > levelBefore)
    {
        // Each level reached fills stamina and widens the card box.
        player.stamina = GameRules::Full(rules);
        player.cardCapacity += rules.capacityPerLevel * (levelAfter - levelBefore);
    }
    if (leader)
        m_Store.SetCardExperience(player.row, leader->uid, leader->experience + gained);

    ++player.plays;
    --player.startedPlays;
    // A score that does not name the boost leaves it for the next one that does.
    if (boost)
        player.boostArmed = false;
    if (!failed)
    {
        ++player.clears;
        m_Store.SetRewardDraws(player.row, songId, 1);
        m_Store.DropGivenReward(player.row, songId);
    }
    m_Store.Save(player, now);
    transaction.Commit();

    Json reply;
    reply["songId"] = songId;
    reply["score"] = score;
    reply["bestScore"] = record->values[0];
    reply["experience"] = gained;
    reply["level"] = levelAfter;
    reply["bonus1"] = leaderBonus;
    reply["bonus2"] = speedBonus;
    reply["bonus3"] = rankBonus;
    reply["bonus4"] = boostBonus;
    return reply;
}

// A guest's score keeps nothing and earns no experience; only the note speed's and the rank's bonuses apply. A
// failed play has no best.
Json GameServer::GuestScore(int songId, int score, const std::string& rank, int speed) const
{
    const Rules& rules = m_Catalogue.GetRules();
    const std::int64_t speedBonus = Share(score, rules.speedBonusPercent.at(speed));
    const auto rankPercent = rules.rankBonusPercent.find(rank);
    const std::int64_t rankBonus = Share(score, rankPercent != rules.rankBonusPercent.end() ? rankPercent->second : 0);
    Json reply;
    reply["songId"] = songId;
    reply["score"] = score;
    reply["bestScore"] = rank == kFailedRank ? 0 : score + speedBonus + rankBonus;
    reply["experience"] = 0;
    reply["level"] = 1;
    reply["bonus1"] = 0;
    reply["bonus2"] = speedBonus;
    reply["bonus3"] = rankBonus;
    reply["bonus4"] = 0;
    return reply;
}

Json GameServer::DrawReward(const Arguments& arguments)
{
    const int songId = arguments.Integer("song", 1, INT32_MAX);
    Transaction transaction(m_Store.GetDatabase());
    const std::int64_t now = UnixNow();
    Player player = LoadPlayer(arguments, now);
    const int draws = m_Store.GetRewardDraws(player.row, songId);
    if (draws < 1)
    {
        // The draw was asked for again, its reply lost on the way: the same card, while the player holds it.
        const std::optional<GivenReward> given = m_Store.FindGivenReward(player.row, songId);
        if (!given || !m_Store.FindCard(player.row, given->uid))
            Refuse("There is no reward to draw for this song.");
        transaction.Commit();
        return {{"cardId", given->cardId}, {"uid", given->uid}};
    }
    if (FreeCardSlots(player) < 1)
        Refuse("The card box is full.");

    // The song's own cards when it has some, else every card; each weighs as its rarity says.
    std::vector<const CardDefinition*> pool;
    for (const CardDefinition& card : m_Catalogue.GetCards())
    {
        if (card.songId == songId)
            pool.push_back(&card);
    }
    if (pool.empty())
    {
        for (const CardDefinition& card : m_Catalogue.GetCards())
            pool.push_back(&card);
    }
    std::uint64_t totalWeight = 0;
    for (const CardDefinition* card : pool)
        totalWeight += static_cast<std::uint64_t>(std::max(0, m_Catalogue.GetRarity(card->rarity).weight));
    if (totalWeight == 0)
        Refuse("There are no cards to draw.");
    std::uint64_t pick = Random::Below(totalWeight);
    const CardDefinition* drawn = pool.back();
    for (const CardDefinition* card : pool)
    {
        const auto weight = static_cast<std::uint64_t>(std::max(0, m_Catalogue.GetRarity(card->rarity).weight));
        if (pick < weight)
        {
            drawn = card;
            break;
        }
        pick -= weight;
    }
    const std::int64_t uid = m_Store.AddCard(player.row, drawn->id);
    m_Store.SetRewardDraws(player.row, songId, draws - 1);
    m_Store.KeepGivenReward(player.row, songId, {drawn->id, uid});
    m_Store.Save(player, now);
    transaction.Commit();
    return {{"cardId", drawn->id}, {"uid", uid}};
}

Json GameServer::Enhance(const Arguments& arguments)
{
    const Rules& rules = m_Catalogue.GetRules();
    const int baseUid = arguments.Integer("base", 1, INT32_MAX);
    const std::vector<int> materialUids = arguments.Integers("material", 1, INT32_MAX);
    if (materialUids.empty() || static_cast<int>(materialUids.size()) > rules.maxMaterials)
        Refuse("An enhancement takes 1 to " + std::to_string(rules.maxMaterials) + " material cards.");
    if (std::set<int>(materialUids.begin(), materialUids.end()).size() != materialUids.size())
        Refuse("A material card is given twice.");

    Transaction transaction(m_Store.GetDatabase());
    const std::int64_t now = UnixNow();
    Player player = LoadPlayer(arguments, now);
    std::optional<OwnedCard> base = m_Store.FindCard(player.row, baseUid);
    if (!base)
        Refuse("The base card is not the player's.");
    const CardDefinition& baseDefinition = *m_Catalogue.FindCard(base->cardId);
    const RarityRules& baseRarity = m_Catalogue.GetRarity(baseDefinition.rarity);
    const LevelSpan before = GameRules::CardLevel(rules, baseRarity, base->experience);
    if (before.level >= baseRarity.maxLevel)
        Refuse("The base card is at its highest level.");

    std::int64_t gained = 0;
    for (const int uid : materialUids)
    {
        const std::optional<OwnedCard> material = m_Store.FindCard(player.row, uid);
        if (!material)
            Refuse("A material card is not the player's.");
        if (uid == baseUid || uid == player.leaderUid)
            Refuse("The base card and the leader card cannot be materials.");
        const CardDefinition& definition = *m_Catalogue.FindCard(material->cardId);
        if (definition.attribute != baseDefinition.attribute)
            Refuse("Materials must share the base card's attribute.");
        gained += m_Catalogue.GetRarity(definition.rarity).experience +
                  static_cast<std::int64_t>(rules.materialLevelExperience) * (CardLevel(*material).level - 1);
        m_Store.RemoveCard(player.row, uid);
    }
    // Experience stops at the top level.
    const std::int64_t top =
        GameRules::LevelStart(baseRarity.maxLevel, rules.cardLevelFirstExperience, rules.cardLevelStepExperience);
    base->experience = std::min(base->experience + gained, top);
    m_Store.SetCardExperience(player.row, base->uid, base->experience);
    m_Store.Save(player, now);
    transaction.Commit();

    const LevelSpan after = GameRules::CardLevel(rules, baseRarity, base->experience);
    Json reply;
    reply["uid"] = base->uid;
    reply["cardId"] = base->cardId;
    reply["levelBefore"] = before.level;
    reply["level"] = after.level;
    reply["experience"] = base->experience;
    reply["levelExperience"] = after.start;
    reply["nextLevelExperience"] = after.next;
    reply["rate"] = GameRules::CardRate(baseRarity, after.level);
    reply["progress"] = GameRules::Progress(after, base->experience);
    return reply;
}

Json GameServer::Evolve(const Arguments& arguments)
{
    const int uid = arguments.Integer("card", 1, INT32_MAX);
    Transaction transaction(m_Store.GetDatabase());
    const std::int64_t now = UnixNow();
    Player player = LoadPlayer(arguments, now);
    const std::optional<OwnedCard> card = m_Store.FindCard(player.row, uid);
    if (!card)
        Refuse("This card is not the player's.");
    const CardDefinition& definition = *m_Catalogue.FindCard(card->cardId);
    if (definition.evolvesTo == 0)
        Refuse("This card does not evolve.");
    if (CardLevel(*card).level < m_Catalogue.GetRarity(definition.rarity).maxLevel)
        Refuse("A card evolves at its highest level.");
    m_Store.RemoveCard(player.row, uid);
    Json granted = GrantCards(player, {definition.evolvesTo});
    if (player.leaderUid == uid)
        player.leaderUid = granted.front()["uid"].get<std::int64_t>();
    m_Store.Save(player, now);
    transaction.Commit();
    return {{"cards", granted}};
}

Json GameServer::UseItems(const Arguments& arguments)
{
    const Rules& rules = m_Catalogue.GetRules();
    const std::vector<int> items =
        arguments.Integers("item", static_cast<int>(PlayItem::Recovery), static_cast<int>(PlayItem::ScoreBoost));
    if (items.empty())
        Refuse("No item was named.");
    Transaction transaction(m_Store.GetDatabase());
    const std::int64_t now = UnixNow();
    Player player = LoadPlayer(arguments, now);
    for (const int item : items)
    {
        const int count = m_Store.GetItem(player.row, item);
        if (count < 1)
            Refuse("The player has none of this item.");
        switch (static_cast<PlayItem>(item))
        {
        case PlayItem::Recovery:
            if (player.stamina.count >= rules.staminaMax)
                Refuse("Stamina is full already.");
            player.stamina = GameRules::Full(rules);
            break;
        case PlayItem::FullCharge:
            break;
        case PlayItem::ScoreBoost:
            // One boost serves the next score that names it: a second one while it waits is not taken.
            if (player.boostArmed)
                continue;
            player.boostArmed = true;
            break;
        }
        m_Store.SetItem(player.row, item, count - 1);
    }
    m_Store.Save(player, now);
    transaction.Commit();
    return Json::object();
}

Json GameServer::TakePresent(const Arguments& arguments)
{
    const int noticeId = arguments.Integer("notice", 1, INT32_MAX);
    Transaction transaction(m_Store.GetDatabase());
    const std::int64_t now = UnixNow();
    Player player = LoadPlayer(arguments, now);
    const Notice* notice = m_Catalogue.FindNotice(noticeId);
    if (notice == nullptr || !notice->HasPresent())
        Refuse("This notice holds no present.");
    if (!m_Store.TakePresent(player.row, noticeId))
        Refuse("This present has been received already.");
    const Json granted = GrantCards(player, notice->present.cards);
    m_Store.AddItems(player.row, notice->present.items);
    int count = 0;
    for (const auto& [itemId, amount] : notice->present.items)
        count += amount;
    m_Store.Save(player, now);
    transaction.Commit();
    return {{"shopItemId", notice->present.shopItemId}, {"cards", granted}, {"count", count}};
}

Json GameServer::RegisterDevice(const Arguments& arguments)
{
    CheckPlatform(arguments);
    const std::string token = arguments.Text("token", kMaxDeviceToken);
    const bool plain = !token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '_' || c == '-' || c == '.';
    });
    if (!plain)
        Refuse("This device token is not allowed.");
    Transaction transaction(m_Store.GetDatabase());
    const std::int64_t now = UnixNow();
    Player player = LoadPlayer(arguments, now);
    player.deviceToken = token;
    m_Store.Save(player, now);
    transaction.Commit();
    return Json::object();
}
