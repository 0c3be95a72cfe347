// Endpoints that read: catalogues, notices, rankings and the start-up checks.
#include "Tools/Server/GameServer.h"

#include <algorithm>
#include <array>
#include <set>

namespace
{
// The one status the refusals raised in these endpoints carry, whether an id is unknown, a ranking
// kind is wrong or a player owns no song; only the text tells them apart.
constexpr int kRefused = 400;
// Bounds two things in Ranking: how many rows one request may ask for, and how far before a rank
// or a score's place its start may reach.
constexpr int kMaxRankingCount = 100;
constexpr std::int64_t kSecondsPerDay = 86400;
// Ranking kinds by their text: each ranks the best score on one difficulty (song values 1 to 3).
constexpr std::array<std::string_view, 3> kRankingKinds = {"easy", "normal", "hard"};

// Throws and never returns, which is why callers can use a pointer right after their null check
// without an else. A Transaction open at that moment is left without its Commit.
[[noreturn]] void Refuse(const std::string& text)
{
    throw Refusal{kRefused, text};
}

// The list form of a song. It leaves out the song's text, which SongDetail sends for one song at a
// time.
Json SongJson(const Song& song)
{
    Json json;
    json["name"] = song.name;
    json["sortName"] = song.sortName;
    json["songId"] = song.id;
    json["artist"] = song.artist;
    json["sortNumber"] = song.sortNumber;
    json["bundleVersion"] = song.bundleVersion;
    json["soundVersion"] = song.soundVersion;
    json["chartVersion"] = song.chartVersion;
    json["jacketVersion"] = song.jacketVersion;
    json["previewVersion"] = song.previewVersion;
    json["bpm"] = song.bpm;
    return json;
}

Json ShopItemJson(const ShopItem& item)
{
    Json json;
    json["name"] = item.name;
    json["text"] = item.text;
    json["category"] = item.category;
    json["itemId"] = item.id;
    json["counterId"] = item.counterId;
    json["songId"] = item.songId;
    json["price"] = item.price;
    json["pictureVersion"] = item.pictureVersion;
    json["amount"] = item.amount;
    return json;
}
} // namespace

// The headline is the new player's welcome: a player who has played a song, most often one taken over from another
// device, is not new, and gets the empty headline, which the game shows nothing for.
Json GameServer::Headline(const Arguments& arguments)
{
    // startedPlays counts plays begun in UseStamina and not yet scored; SubmitScore moves each one
    // over to plays. Testing both means a player who has paid for a first song but not finished it
    // already counts as having played.
    const Player player = LoadPlayer(arguments, UnixNow());
    if (player.plays > 0 || player.startedPlays > 0)
        return {{"messageId", 0}, {"title", ""}, {"message", ""}, {"date", ""}};
    const Rules::Headline& headline = m_Catalogue.GetRules().headline;
    return {{"messageId", headline.id}, {"title", headline.title}, {"message", headline.text}, {"date", headline.date}};
}

// Listing marks nothing as read: a notice turns read only when NoticeDetail opens it, so this can
// be asked for repeatedly without changing the flags.
Json GameServer::Notices(const Arguments& arguments)
{
    const Player player = LoadPlayer(arguments, UnixNow());
    Json list = Json::array();
    for (const Notice& notice : m_Catalogue.GetNotices())
    {
        Json entry;
        entry["title"] = notice.title;
        entry["body"] = notice.body;
        entry["noticeId"] = notice.id;
        entry["year"] = notice.year;
        entry["month"] = notice.month;
        entry["day"] = notice.day;
        entry["read"] = m_Store.IsNoticeRead(player.row, notice.id) ? 1 : 0; // 0 while unread
        entry["kind"] = notice.kind;
        list.push_back(entry);
    }
    return list;
}

Json GameServer::NoticeDetail(const Arguments& arguments)
{
    const int noticeId = arguments.Integer("id", 1, INT32_MAX);
    // Opened before the player is loaded, so that loading, marking the notice read and looking up
    // its present belong to one transaction. An unknown notice is refused before the mark is
    // written.
    Transaction transaction(m_Store.GetDatabase());
    const Player player = LoadPlayer(arguments, UnixNow());
    const Notice* notice = m_Catalogue.FindNotice(noticeId);
    if (notice == nullptr)
        Refuse("This notice is not known.");
    // Reading and taking are separate records: this leaves the present where it is, and only
    // TakePresent hands it over.
    m_Store.MarkNoticeRead(player.row, noticeId);
    // The present is named until it has been taken; its cards show what it holds.
    const bool presentWaiting = notice->HasPresent() && !m_Store.HasTakenPresent(player.row, noticeId);
    Json cards = Json::array();
    // The uid is 0 because these cards are a preview and belong to nobody yet; TakePresent grants
    // the real ones and returns them.
    for (const int cardId : notice->present.cards)
        cards.push_back({{"uid", 0}, {"cardId", cardId}});
    transaction.Commit();

    Json detail;
    detail["noticeId"] = notice->id;
    detail["title"] = notice->title;
    detail["text"] = notice->text;
    // The present goes by its notice's id, the same number TakePresent expects as its notice
    // argument. Since that argument starts at 1, 0 is free to mean that there is nothing to take.
    detail["presentId"] = presentWaiting ? notice->id : 0;
    detail["shopItemId"] = notice->present.shopItemId;
    detail["cards"] = cards;
    detail["kind"] = notice->kind;
    // Month and day are not padded: year 2024, month 3, day 5 gives "2024-3-5".
    detail["date"] =
        std::to_string(notice->year) + "-" + std::to_string(notice->month) + "-" + std::to_string(notice->day);
    return detail;
}

Json GameServer::Songs(const Arguments& arguments)
{
    CheckPlatform(arguments);
    Json list = Json::array();
    for (const Song& song : m_Catalogue.GetSongs())
        list.push_back(SongJson(song));
    return list;
}

Json GameServer::SongDetail(const Arguments& arguments)
{
    CheckPlatform(arguments);
    const Song* song = m_Catalogue.FindSong(arguments.Integer("id", 1, INT32_MAX));
    if (song == nullptr)
        Refuse("This song is not known.");
    return {{"name", song->name}, {"artist", song->artist},         {"text", song->text},
            {"bpm", song->bpm},   {"sortNumber", song->sortNumber}, {"songId", song->id}};
}

// The window of rows is chosen in one of three ways: around a score, around a rank, or from a
// plain start. A score wins when both a score and a rank are sent, and only the plain form refuses
// a negative start.
Json GameServer::Ranking(const Arguments& arguments)
{
    const Rules& rules = m_Catalogue.GetRules();
    const int songId = arguments.Integer("song", 1, INT32_MAX);
    const std::string kind = arguments.Text("kind", 16);
    // Summed in 64 bits: an offset from a rank or a score's place may carry it past the largest int.
    std::int64_t start = arguments.Integer("start", -kMaxRankingCount, INT32_MAX);
    const int count = arguments.Integer("count", 1, kMaxRankingCount);
    if (m_Catalogue.FindSong(songId) == nullptr)
        Refuse("This song is not known.");
    const auto kindAt = std::find(kRankingKinds.begin(), kRankingKinds.end(), kind);
    if (kindAt == kRankingKinds.end())
        Refuse("This ranking kind is not known.");
    // Column 0 of a song's values is the best over all difficulties, so the kinds begin at 1:
    // "easy" gives 1 and "hard" gives 3. SubmitScore works out its column the same way from its
    // own list of names, so the two lists must keep the same order.
    const int column = 1 + static_cast<int>(kindAt - kRankingKinds.begin());

    // Around a rank, or around the place a score would take; start is then an offset from it.
    if (arguments.Has("score"))
        start += m_Store.RankOf(songId, column, arguments.Integer("score", 0, rules.maxScore * 2)) - 1;
    else if (arguments.Has("rank"))
        start += arguments.Integer("rank", 1, INT32_MAX) - 1;
    else if (start < 0)
        Refuse("A ranking starts at 0 or later.");
    // start counts from 0 while ranks count from 1, hence the minus 1 above. Rank 50 with start
    // -10 gives 39, ten rows before rank 50's own place at 49. Rank 3 with start -10 gives -8 and
    // is raised to 0; count stays as asked, so the window slides rather than shrinks. The upper
    // bound keeps the cast to int below from losing digits.
    start = std::clamp<std::int64_t>(start, 0, INT32_MAX);

    Json list = Json::array();
    for (const RankRow& row : m_Store.GetRanking(songId, column, static_cast<int>(start), count))
    {
        // Stays 0 for a row without a leader card, whose leaderCardId is 0.
        int leaderLevel = 0;
        if (row.leaderCardId != 0)
            leaderLevel = CardLevel(OwnedCard{0, row.leaderCardId, row.leaderExperience}).level;
        Json entry;
        entry["name"] = row.name;
        entry["songId"] = songId;
        entry["rate"] = row.rate;
        entry["leaderCardId"] = row.leaderCardId;
        entry["rank"] = row.rank;
        entry["score"] = row.score;
        entry["leaderLevel"] = leaderLevel;
        list.push_back(entry);
    }
    return list;
}

Json GameServer::Levels(const Arguments& arguments)
{
    CheckPlatform(arguments);
    const Rules& rules = m_Catalogue.GetRules();
    Json list = Json::array();
    for (int level = 1; level <= rules.maxLevel; ++level)
    {
        const std::int64_t start = GameRules::LevelStart(level, rules.levelFirstExperience, rules.levelStepExperience);
        // The top level has no next one, so it repeats its own start: a nextExperience equal to
        // experience marks the end of the table.
        const std::int64_t next = level < rules.maxLevel ? GameRules::LevelStart(level + 1, rules.levelFirstExperience,
                                                                                 rules.levelStepExperience)
                                                         : start;
        // Must agree with SubmitScore, which adds capacityPerLevel for each level gained. With a
        // starting capacity of 50 and 2 per level, level 4 shows 50 + 2 * 3 = 56.
        list.push_back({{"level", level},
                        {"experience", start},
                        {"nextExperience", next},
                        {"cardCapacity", rules.newPlayerCapacity + rules.capacityPerLevel * (level - 1)}});
    }
    return list;
}

Json GameServer::Cards(const Arguments& arguments)
{
    CheckPlatform(arguments);
    const Player player = LoadPlayer(arguments, UnixNow());
    // Fetched once as a set, so the loop over the whole catalogue needs no store query per card.
    const std::set<int> obtained = m_Store.GetObtainedCards(player.row);
    Json list = Json::array();
    for (const CardDefinition& card : m_Catalogue.GetCards())
    {
        Json entry;
        entry["rarity"] = card.rarity;
        entry["attribute"] = card.attribute;
        entry["cardId"] = card.id;
        entry["groupNumber"] = card.songId;
        entry["name"] = card.name;
        entry["iconVersion"] = card.iconVersion;
        entry["pictureVersion"] = card.pictureVersion;
        entry["obtained"] = obtained.contains(card.id) ? 1 : 0;
        entry["maxLevel"] = m_Catalogue.GetRarity(card.rarity).maxLevel;
        // Tells only that the card has a next form. Evolve also demands that the player's copy be
        // at the maxLevel sent above.
        entry["evolves"] = card.evolvesTo != 0 ? 1 : 0;
        list.push_back(entry);
    }
    return list;
}

Json GameServer::CardDetail(const Arguments& arguments)
{
    CheckPlatform(arguments);
    const CardDefinition* card = m_Catalogue.FindCard(arguments.Integer("id", 1, INT32_MAX));
    if (card == nullptr)
        Refuse("This card is not known.");
    return {{"name", card->name},     {"text", card->text}, {"songId", card->songId},
            {"rarity", card->rarity}, {"cardId", card->id}, {"attribute", card->attribute}};
}

Json GameServer::Shop(const Arguments& arguments)
{
    CheckPlatform(arguments);
    const std::vector<int> categories = arguments.Integers("category", 1, 5);
    Json list = Json::array();
    for (const ShopItem& item : m_Catalogue.GetShopItems())
    {
        // No category means the whole shop. The loop runs over items, not categories, so a
        // category named twice does not list an item twice and the catalogue's order is kept.
        if (categories.empty() || std::find(categories.begin(), categories.end(), item.category) != categories.end())
            list.push_back(ShopItemJson(item));
    }
    return list;
}

Json GameServer::ShopItemDetail(const Arguments& arguments)
{
    CheckPlatform(arguments);
    const ShopItem* item = m_Catalogue.FindShopItem(arguments.Integer("id", 1, INT32_MAX));
    if (item == nullptr)
        Refuse("This shop item is not known.");
    return {{"name", item->name}, {"itemId", item->id}, {"text", item->text}};
}

Json GameServer::TitlePicture(const Arguments& arguments)
{
    CheckPlatform(arguments);
    return {{"pictureVersion", m_Catalogue.GetRules().titlePictureVersion}};
}

Json GameServer::MusicOfTheDay(const Arguments& arguments)
{
    CheckPlatform(arguments);
    const std::int64_t now = UnixNow();
    const Player player = LoadPlayer(arguments, now);
    const std::vector<SongRecord> owned = m_Store.GetSongs(player.row);
    // Also guards the remainder below, which would otherwise divide by zero.
    if (owned.empty())
        Refuse("The player owns no song.");
    // Whole days since the Unix epoch, so the song changes at midnight UTC, whatever the player's
    // time zone.
    const auto day = static_cast<std::size_t>(now / kSecondsPerDay);
    // Day 20000 with 7 owned songs picks index 20000 % 7 = 1. The pick depends on the number of
    // songs and their order: with an eighth song the same day gives index 0, so gaining a song can
    // change the choice before the day is over.
    return {{"songId", owned[day % owned.size()].songId}};
}

Json GameServer::Version(const Arguments& arguments)
{
    CheckPlatform(arguments);
    const Rules& rules = m_Catalogue.GetRules();
    const int version = arguments.Integer("version", 0, INT32_MAX);
    // Nothing is put between the base address and "pages/", so m_BaseAddress has to end in a
    // slash. The message and the flag use the same test: a client at exactly minimumVersion is
    // current and gets an empty message and 0.
    return {{"storeUrl", m_BaseAddress + "pages/" + rules.storePage},
            {"message", version < rules.minimumVersion ? "A new version of the game is out." : ""},
            {"updateRequired", version < rules.minimumVersion ? 1 : 0}};
}

// Takes no account of its arguments, so it answers without a platform check or a player.
Json GameServer::Tips(const Arguments&)
{
    Json list = Json::array();
    for (const std::string& tip : m_Catalogue.GetTips())
        list.push_back({{"text", tip}});
    return list;
}
