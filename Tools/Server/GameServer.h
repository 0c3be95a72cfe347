#pragma once

// The game's HTTP API over a catalogue and a player store: every endpoint is a GET whose reply is JSON, and a
// refused or malformed request gets the error reply {"errors": [text], "resultCode": code} with status 200, which the
// client judges by the code. Bundles and web pages are files served from their own folders and from nowhere else.
// Requests may arrive on several threads; one lock serialises everything that touches the store.
#include "Tools/Server/Arguments.h"
#include "Tools/Server/Catalogue.h"
#include "Tools/Server/PlayerStore.h"
#include "Tools/Server/RecentEvents.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace httplib
{
class Server;
struct Request;
struct Response;
} // namespace httplib

using Json = nlohmann::ordered_json;

struct ServerFolders
{
    std::filesystem::path pages;
    std::filesystem::path bundles;
};

class GameServer final
{
public:
    GameServer(Catalogue catalogue, PlayerStore& store, ServerFolders folders);

    // Gives every rival of the catalogue that the store does not have yet its player, leader card and scores.
    void SeedRivals();

    // Adds every route to the server. `baseAddress` is what the game is told to use, ending with a slash.
    void Install(httplib::Server& server, std::string baseAddress);

    // At most `count` players are made in any `windowSeconds`, from all addresses together, besides the bound of
    // each address: addresses that take turns fill the store no faster than that. Both are at least 1.
    static constexpr std::size_t kNewPlayersPerWindow = 60;
    static constexpr std::int64_t kNewPlayerWindowSeconds = 600;
    void BoundNewPlayers(std::size_t count, std::int64_t windowSeconds);

    // For tests of a stalled server: the first API request to `path` gets no answer until `ReleaseStall`, which
    // the server calls as it stops; later requests to it are answered.
    void StallFirst(std::string path);
    void ReleaseStall();

private:
    using Handler = std::function<Json(const Arguments&)>;
    // Whether a request's handling may change anything: a HEAD is answered only where it changes nothing.
    enum class Effects
    {
        None,
        Some,
    };
    void Route(httplib::Server& server, const char* path, Handler handler, Effects effects);
    // Waits for `ReleaseStall` when this is the stalled request; true when it waited.
    bool HoldIfStalled(const std::string& path);
    void ServeBundle(const httplib::Request& request, httplib::Response& response);
    void ServePage(const httplib::Request& request, httplib::Response& response);

    // Player state endpoints (PlayerEndpoints.cpp).
    Json Register(const Arguments& arguments);
    Json TakeOver(const Arguments& arguments);
    Json Profile(const Arguments& arguments, const char* view);
    Json Invite(const Arguments& arguments);
    Json UseStamina(const Arguments& arguments);
    Json SubmitScore(const Arguments& arguments);
    Json DrawReward(const Arguments& arguments);
    Json Enhance(const Arguments& arguments);
    Json Evolve(const Arguments& arguments);
    Json UseItems(const Arguments& arguments);
    Json TakePresent(const Arguments& arguments);
    Json RegisterDevice(const Arguments& arguments);

    // Catalogue and list endpoints (ListEndpoints.cpp).
    Json Headline(const Arguments& arguments);
    Json Notices(const Arguments& arguments);
    Json NoticeDetail(const Arguments& arguments);
    Json Songs(const Arguments& arguments);
    Json SongDetail(const Arguments& arguments);
    Json Ranking(const Arguments& arguments);
    Json Levels(const Arguments& arguments);
    Json Cards(const Arguments& arguments);
    Json CardDetail(const Arguments& arguments);
    Json Shop(const Arguments& arguments);
    Json ShopItemDetail(const Arguments& arguments);
    Json TitlePicture(const Arguments& arguments);
    Json MusicOfTheDay(const Arguments& arguments);
    Json Version(const Arguments& arguments);
    Json Tips(const Arguments& arguments);

    // Shared steps (PlayerState.cpp).
    // The caller's player; the password a take-over replaced is used up by DropUsedSparePasswords once the request's
    // transaction is over, so that a request refused after it still uses it up.
    Player LoadPlayer(const Arguments& arguments, std::int64_t now);
    void DropUsedSparePasswords();
    // A request with an empty player identifier: a new installation that has no player yet.
    bool IsGuest(const Arguments& arguments) const;
    Json GuestScore(int songId, int score, const std::string& rank, int speed) const;
    void CheckPlatform(const Arguments& arguments) const;
    void GiveFreeSongs(const Player& player);
    Json ProfileJson(const Player& player);
    Json CardJson(const OwnedCard& card) const;
    LevelSpan CardLevel(const OwnedCard& card) const;
    int FreeCardSlots(const Player& player);
    Json GrantCards(const Player& player, const std::vector<int>& cardIds);

    Catalogue m_Catalogue;
    PlayerStore& m_Store;
    ServerFolders m_Folders;
    std::string m_BaseAddress;
    std::mutex m_Lock;
    // Players whose new identifier the request in hand used, under m_Lock.
    std::vector<std::int64_t> m_UsedSparePasswords;
    // Wrong take-overs by existing account, wrong take-overs and unknown invitation codes by client address, and
    // registrations by client address, within the windows of their bounds (PlayerEndpoints.cpp).
    RecentEvents m_WrongTakeOversByAccount{600};
    RecentEvents m_WrongAttemptsByAddress{600};
    RecentEvents m_Registrations{600};
    // When each player of the last window was made, oldest first; never more than the bound.
    std::deque<std::int64_t> m_NewPlayerTimes;
    std::size_t m_NewPlayersPerWindow = kNewPlayersPerWindow;
    std::int64_t m_NewPlayerWindow = kNewPlayerWindowSeconds;
    std::mutex m_StallLock;
    std::condition_variable m_StallReleased;
    std::string m_StallPath;
    bool m_Stalling = false;
    bool m_StallDone = false;
};

// The current Unix time in seconds.
std::int64_t UnixNow();
