#include "Tools/Server/GameServer.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
constexpr int kBadArgument = 400;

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

// Well-formed UTF-8 with no control characters.
bool IsPlainText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t value = 0;
        if (lead < 0x80)
        {
            length = 1;
            value = lead;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            length = 2;
            value = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3;
            value = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4;
            value = lead & 0x07;
        }
        else
            return false;
        if (i + static_cast<std::size_t>(length) > text.size())
            return false;
        for (int k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        if (value < 0x20 || value == 0x7F || (value >= 0x80 && value < 0xA0))
            return false;
        i += static_cast<std::size_t>(length);
    }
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

bool SendFile(httplib::Response& response, const fs::path& file, const std::string& contentType)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return false;
    std::ostringstream bytes;
    bytes << stream.rdbuf();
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
};

const std::map<std::string, BundleKind>& BundleKinds()
{
    static const std::map<std::string, BundleKind> kKinds = {
        {"items", {true, false, false, {}}},
        {"music", {true, false, false, {}}},
        {"charts", {true, false, true, {}}},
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

int Arguments::Integer(const char* name, int low, int high) const
{
    if (m_Request.get_param_value_count(name) != 1)
        throw Refusal{kBadArgument, std::string("The request needs one value of ") + name + "."};
    const std::string text = m_Request.get_param_value(name);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw Refusal{kBadArgument, std::string("The value of ") + name + " is not allowed."};
    return value;
}

std::vector<int> Arguments::Integers(const char* name, int low, int high) const
{
    std::vector<int> values;
    const std::size_t count = m_Request.get_param_value_count(name);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::string text = m_Request.get_param_value(name, i);
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
            throw Refusal{kBadArgument, std::string("A value of ") + name + " is not allowed."};
        values.push_back(value);
    }
    return values;
}

bool Arguments::Has(const char* name) const
{
    return m_Request.has_param(name);
}

std::string Arguments::Text(const char* name, std::size_t maxBytes) const
{
    if (m_Request.get_param_value_count(name) != 1)
        throw Refusal{kBadArgument, std::string("The request needs one value of ") + name + "."};
    std::string text = m_Request.get_param_value(name);
    if (text.size() > maxBytes || !IsPlainText(text))
        throw Refusal{kBadArgument, std::string("The text of ") + name + " is not allowed."};
    return text;
}

GameServer::GameServer(Catalogue catalogue, PlayerStore& store, ServerFolders folders)
    : m_Catalogue(std::move(catalogue)), m_Store(store), m_Folders(std::move(folders))
{
}

void GameServer::Route(httplib::Server& server, const char* path, Handler handler)
{
    server.Get(path, [this, handler](const httplib::Request& request, httplib::Response& response) {
        Json reply;
        try
        {
            const std::lock_guard lock(m_Lock);
            reply = handler(Arguments(request));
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

void GameServer::Install(httplib::Server& server, std::string baseAddress)
{
    m_BaseAddress = std::move(baseAddress);
    const auto bind = [this](Json (GameServer::*method)(const Arguments&)) {
        return [this, method](const Arguments& arguments) { return (this->*method)(arguments); };
    };
    Route(server, "/api/register", bind(&GameServer::Register));
    Route(server, "/api/headline", bind(&GameServer::Headline));
    Route(server, "/api/present", bind(&GameServer::TakePresent));
    Route(server, "/api/takeover", bind(&GameServer::TakeOver));
    Route(server, "/api/profile", [this](const Arguments& arguments) { return Profile(arguments, "m"); });
    Route(server, "/api/profile/short", [this](const Arguments& arguments) { return Profile(arguments, "s"); });
    Route(server, "/api/invite", bind(&GameServer::Invite));
    Route(server, "/api/stamina", bind(&GameServer::UseStamina));
    Route(server, "/api/score", bind(&GameServer::SubmitScore));
    Route(server, "/api/reward", bind(&GameServer::DrawReward));
    Route(server, "/api/enhance", bind(&GameServer::Enhance));
    Route(server, "/api/evolve", bind(&GameServer::Evolve));
    Route(server, "/api/items/use", bind(&GameServer::UseItems));
    Route(server, "/api/notices", bind(&GameServer::Notices));
    Route(server, "/api/notice", bind(&GameServer::NoticeDetail));
    Route(server, "/api/songs", bind(&GameServer::Songs));
    Route(server, "/api/song", bind(&GameServer::SongDetail));
    Route(server, "/api/ranking", bind(&GameServer::Ranking));
    Route(server, "/api/levels", bind(&GameServer::Levels));
    Route(server, "/api/cards", bind(&GameServer::Cards));
    Route(server, "/api/card", bind(&GameServer::CardDetail));
    Route(server, "/api/shop", bind(&GameServer::Shop));
    Route(server, "/api/shop/item", bind(&GameServer::ShopItemDetail));
    Route(server, "/api/device", bind(&GameServer::RegisterDevice));
    Route(server, "/api/title", bind(&GameServer::TitlePicture));
    Route(server, "/api/music", bind(&GameServer::MusicOfTheDay));
    Route(server, "/api/version", bind(&GameServer::Version));
    Route(server, "/api/tips", bind(&GameServer::Tips));

    server.Get(
        R"(/bundles/([a-z]+)/([0-9a-f]{40}\.bundle))",
        [this](const httplib::Request& request, httplib::Response& response) { ServeBundle(request, response); });
    server.Get(R"(/pages/(.+))",
               [this](const httplib::Request& request, httplib::Response& response) { ServePage(request, response); });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.status == 404 && response.body.empty())
            SendNotFound(response);
    });
}

void GameServer::ServeBundle(const httplib::Request& request, httplib::Response& response)
{
    const auto kind = BundleKinds().find(request.matches[1].str());
    if (kind == BundleKinds().end())
        return SendNotFound(response);
    const BundleKind& rule = kind->second;
    std::string relative = kind->first;
    try
    {
        const Arguments arguments(request);
        if (kind->first == "player")
        {
            // The player's table holds key material: only a known player gets it.
            const std::lock_guard lock(m_Lock);
            LoadPlayer(arguments, UnixNow());
        }
        if (rule.hasKind)
        {
            const std::string asked = arguments.Text("kind", 32);
            if (std::find(rule.kinds.begin(), rule.kinds.end(), asked) == rule.kinds.end())
                return SendNotFound(response);
            relative += "/" + asked;
        }
        if (rule.hasId)
            relative += "/" + std::to_string(arguments.Integer("id", 0, INT32_MAX));
        if (rule.hasDifficulty)
            relative += "-" + std::to_string(arguments.Integer("difficulty", 0, 2));
    }
    catch (const Refusal& refusal)
    {
        response.status = refusal.code;
        return SendJson(response, ErrorReply(refusal.code, refusal.text));
    }
    const std::optional<fs::path> file = FileBelow(m_Folders.bundles, relative + ".bundle");
    if (!file || !SendFile(response, *file, "application/octet-stream"))
        SendNotFound(response);
}

void GameServer::ServePage(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<fs::path> file = FileBelow(m_Folders.pages, request.matches[1].str());
    if (!file || !SendFile(response, *file, PageType(*file)))
        SendNotFound(response);
}
