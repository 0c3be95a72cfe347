#include "Tools/Server/GameServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
Json ErrorReply(int code, const std::string& text)
{
    Json reply;
    reply["errors"] = Json::array({text});
    reply["resultCode"] = code;
    return reply;
}

void SendJson(httplib::Response& response, const Json& reply)
{
    response.set_content(reply.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8");
}

void SendNotFound(httplib::Response& response)
{
    response.status = 404;
    SendJson(response, ErrorReply(404, "There is nothing at this address."));
}

constexpr int kMethodRefused = 405;

// A HEAD asks for a GET's headers without its body, and so must change nothing: where the GET has an effect (a
// write, or using up a take-over's old password by naming the player), it is refused unhandled.
bool RefusedHead(const httplib::Request& request, httplib::Response& response)
{
    if (request.method != "HEAD")
        return false;
    response.status = kMethodRefused;
    response.set_header("Allow", "GET");
    SendJson(response, ErrorReply(kMethodRefused, "This address takes GET only."));
    return true;
}

// The file below `root` that `relative` names, or nothing when it would lie outside it or is no regular file.
std::optional<fs::path> FileBelow(const fs::path& root, const std::string& relative)
{
    if (relative.empty() || relative.find('\0') != std::string::npos)
        return std::nullopt;
    const fs::path asked(relative);
    if (asked.is_absolute())
        return std::nullopt;
    for (const fs::path& part : asked)
    {
        if (part == ".." || part == ".")
            return std::nullopt;
    }
    std::error_code error;
    const fs::path base = fs::canonical(root, error);
    if (error)
        return std::nullopt;
    const fs::path file = fs::canonical(base / asked, error);
    if (error || !fs::is_regular_file(file, error))
        return std::nullopt;
    // Links may point anywhere; what they resolve to must still be inside.
    const auto [baseEnd, fileAt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (baseEnd != base.end())
        return std::nullopt;
    return file;
}

// What the error reply says for a status that the HTTP layer gives by itself.
std::string RefusalText(int status)
{
    switch (status)
    {
    case 400:
        return "The request is malformed.";
    case 414:
        return "The request's target is too long.";
    case 416:
        return "The range is outside the file.";
    default:
        return status >= 500 ? "The server failed." : "The request is refused.";
    }
}

// Whether every range that the request asks for starts within a file of `size` bytes.
bool RangesFit(const httplib::Request& request, std::size_t size)
{
    return std::all_of(request.ranges.begin(), request.ranges.end(), [size](const httplib::Range& range) {
        const auto [first, last] = range;
        if (first < 0)
            return last > 0;
        return static_cast<std::size_t>(first) < size && (last < 0 || last >= first);
    });
}

bool SendFile(const httplib::Request& request, httplib::Response& response, const fs::path& file,
              const std::string& contentType)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return false;
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    if (!RangesFit(request, bytes.str().size()))
    {
        // The HTTP layer would cut the error reply down to the ranges too; the request is its own, handed over
        // read-only, and nothing reads its ranges after this.
        const_cast<httplib::Request&>(request).ranges.clear();
        response.status = 416;
        SendJson(response, ErrorReply(416, RefusalText(416)));
        return true;
    }
    response.set_content(bytes.str(), contentType);
    return true;
}

std::string PageType(const fs::path& file)
{
    static const std::map<std::string, std::string> kTypes = {
        {".html", "text/html; charset=utf-8"},
        {".css", "text/css"},
        {".txt", "text/plain; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".js", "text/javascript"},
    };
    const auto found = kTypes.find(file.extension().string());
    return found != kTypes.end() ? found->second : "application/octet-stream";
}

// A bundle's address is bundles/PATH/NAME?QUERY; PATH picks the folder and which query values name the file.
struct BundleKind
{
    bool hasId;
    bool hasKind;
    bool hasDifficulty;
    std::vector<std::string> kinds;
    // The id is a song's, and the bundle what a player of the song gets.
    bool isSong = false;
};

constexpr int kNotOwned = 403;

const std::map<std::string, BundleKind>& BundleKinds()
{
    static const std::map<std::string, BundleKind> kKinds = {
        {"items", {true, false, false, {}}},
        {"music", {true, false, false, {}, true}},
        {"charts", {true, false, true, {}, true}},
        {"cards", {true, true, false, {"picture", "icon", "frame", "badge"}}},
        {"songs", {true, true, false, {"preview", "jacket", "background"}}},
        {"shop", {true, true, false, {"picture", "banner"}}},
        {"title", {false, false, false, {}}},
        {"player", {false, false, false, {}}},
    };
    return kKinds;
}
} // namespace

std::int64_t UnixNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

GameServer::GameServer(Catalogue catalogue, PlayerStore& store, ServerFolders folders)
    : m_Catalogue(std::move(catalogue)), m_Store(store), m_Folders(std::move(folders))
{
}

void GameServer::Route(httplib::Server& server, const char* path, Handler handler, Effects effects)
{
    server.Get(path, [this, handler, effects](const httplib::Request& request, httplib::Response& response) {
        if (effects == Effects::Some && RefusedHead(request, response))
            return;
        if (HoldIfStalled(request.path))
        {
            response.status = 503;
            return SendJson(response, ErrorReply(500, "The server stopped."));
        }
        Json reply;
        try
        {
            const std::lock_guard lock(m_Lock);
            try
            {
                reply = handler(Arguments(request));
            }
            catch (...)
            {
                DropUsedSparePasswords();
                throw;
            }
            DropUsedSparePasswords();
        }
        catch (const Refusal& refusal)
        {
            reply = ErrorReply(refusal.code, refusal.text);
        }
        catch (const std::exception& error)
        {
            std::cerr << "The server failed on " << request.path << ": " << error.what() << std::endl;
            response.status = 500;
            reply = ErrorReply(500, "The server failed.");
        }
        SendJson(response, reply);
    });
}

void GameServer::StallFirst(std::string path)
{
    const std::lock_guard lock(m_StallLock);
    m_StallPath = std::move(path);
}

void GameServer::ReleaseStall()
{
    {
        const std::lock_guard lock(m_StallLock);
        m_StallDone = true;
    }
    m_StallReleased.notify_all();
}

bool GameServer::HoldIfStalled(const std::string& path)
{
    std::unique_lock lock(m_StallLock);
    if (m_Stalling || m_StallPath.empty() || path != m_StallPath)
        return false;
    m_Stalling = true;
    std::cout << "Holding the first request to " << path << std::endl;
    m_StallReleased.wait(lock, [this] { return m_StallDone; });
    return true;
}

void GameServer::Install(httplib::Server& server, std::string baseAddress)
{
    m_BaseAddress = std::move(baseAddress);
    const auto bind = [this](Json (GameServer::*method)(const Arguments&)) {
        return [this, method](const Arguments& arguments) { return (this->*method)(arguments); };
    };
    Route(server, "/api/register", bind(&GameServer::Register), Effects::Some);
    Route(server, "/api/headline", bind(&GameServer::Headline), Effects::Some);
    Route(server, "/api/present", bind(&GameServer::TakePresent), Effects::Some);
    Route(server, "/api/takeover", bind(&GameServer::TakeOver), Effects::Some);
    Route(
        server, "/api/profile", [this](const Arguments& arguments) { return Profile(arguments, "m"); }, Effects::Some);
    Route(
        server, "/api/profile/short", [this](const Arguments& arguments) { return Profile(arguments, "s"); },
        Effects::Some);
    Route(server, "/api/invite", bind(&GameServer::Invite), Effects::Some);
    Route(server, "/api/stamina", bind(&GameServer::UseStamina), Effects::Some);
    Route(server, "/api/score", bind(&GameServer::SubmitScore), Effects::Some);
    Route(server, "/api/reward", bind(&GameServer::DrawReward), Effects::Some);
    Route(server, "/api/enhance", bind(&GameServer::Enhance), Effects::Some);
    Route(server, "/api/evolve", bind(&GameServer::Evolve), Effects::Some);
    Route(server, "/api/items/use", bind(&GameServer::UseItems), Effects::Some);
    Route(server, "/api/notices", bind(&GameServer::Notices), Effects::Some);
    Route(server, "/api/notice", bind(&GameServer::NoticeDetail), Effects::Some);
    Route(server, "/api/songs", bind(&GameServer::Songs), Effects::None);
    Route(server, "/api/song", bind(&GameServer::SongDetail), Effects::None);
    Route(server, "/api/ranking", bind(&GameServer::Ranking), Effects::None);
    Route(server, "/api/levels", bind(&GameServer::Levels), Effects::None);
    Route(server, "/api/cards", bind(&GameServer::Cards), Effects::Some);
    Route(server, "/api/card", bind(&GameServer::CardDetail), Effects::None);
    Route(server, "/api/shop", bind(&GameServer::Shop), Effects::None);
    Route(server, "/api/shop/item", bind(&GameServer::ShopItemDetail), Effects::None);
    Route(server, "/api/device", bind(&GameServer::RegisterDevice), Effects::Some);
    Route(server, "/api/title", bind(&GameServer::TitlePicture), Effects::None);
    Route(server, "/api/music", bind(&GameServer::MusicOfTheDay), Effects::Some);
    Route(server, "/api/version", bind(&GameServer::Version), Effects::None);
    Route(server, "/api/tips", bind(&GameServer::Tips), Effects::None);

    server.Get(
        R"(/bundles/([a-z]+)/([0-9a-f]{40}\.bundle))",
        [this](const httplib::Request& request, httplib::Response& response) { ServeBundle(request, response); });
    server.Get(R"(/pages/(.+))",
               [this](const httplib::Request& request, httplib::Response& response) { ServePage(request, response); });
    // A refusal that the HTTP layer makes on its own gets the error reply too.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty())
            return;
        if (response.status == 404)
            return SendNotFound(response);
        SendJson(response, ErrorReply(response.status, RefusalText(response.status)));
    });
}

void GameServer::ServeBundle(const httplib::Request& request, httplib::Response& response)
{
    const auto kind = BundleKinds().find(request.matches[1].str());
    if (kind == BundleKinds().end())
        return SendNotFound(response);
    const BundleKind& rule = kind->second;
    // The player's table and a song's sound and charts look the player up, which a HEAD must not do.
    if ((kind->first == "player" || rule.isSong) && RefusedHead(request, response))
        return;
    std::string relative = kind->first;
    try
    {
        const Arguments arguments(request);
        if (kind->first == "player")
        {
            // The player's table holds key material: only a known player gets it.
            const std::lock_guard lock(m_Lock);
            LoadPlayer(arguments, UnixNow());
            DropUsedSparePasswords();
        }
        if (rule.hasKind)
        {
            const std::string asked = arguments.Text("kind", 32);
            if (std::find(rule.kinds.begin(), rule.kinds.end(), asked) == rule.kinds.end())
                return SendNotFound(response);
            relative += "/" + asked;
        }
        if (rule.hasId)
        {
            const int id = arguments.Integer("id", 0, INT32_MAX);
            relative += "/" + std::to_string(id);
            // A song's sound and charts are its owner's: the catalogue's free songs are every player's.
            if (rule.isSong)
            {
                const std::lock_guard lock(m_Lock);
                const Player player = LoadPlayer(arguments, UnixNow());
                DropUsedSparePasswords();
                if (!m_Catalogue.FindSong(id) || (!m_Catalogue.IsFreeSong(id) && !m_Store.FindSong(player.row, id)))
                    throw Refusal{kNotOwned, "This song is not the player's."};
            }
        }
        if (rule.hasDifficulty)
            relative += "-" + std::to_string(arguments.Integer("difficulty", 0, 2));
    }
    catch (const Refusal& refusal)
    {
        response.status = refusal.code;
        return SendJson(response, ErrorReply(refusal.code, refusal.text));
    }
    const std::optional<fs::path> file = FileBelow(m_Folders.bundles, relative + ".bundle");
    if (!file || !SendFile(request, response, *file, "application/octet-stream"))
        SendNotFound(response);
}

void GameServer::ServePage(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<fs::path> file = FileBelow(m_Folders.pages, request.matches[1].str());
    if (!file || !SendFile(request, response, *file, PageType(*file)))
        SendNotFound(response);
}
