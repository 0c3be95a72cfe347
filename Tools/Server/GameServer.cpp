#include "Tools/Server/GameServer.h"
#include "Tools/Server/Random.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <utility>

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

constexpr const char* kRangeOutside = "The range is outside the file.";
// The same text as the refusal of a Range header too long to read.
constexpr const char* kRangesRefused = "The ranges are too many or overlap.";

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
        return kRangeOutside;
    default:
        return status >= 500 ? "The server failed." : "The request is refused.";
    }
}

// The HTTP layer cuts whatever reply a handler makes down to the request's ranges, and builds a reply of several
// ranges whole in memory, however many there are. Every handler takes the ranges out of the request before it
// answers: JSON replies and refusals are sent whole, and a file applies them itself, read as it is sent.
httplib::Ranges TakeRanges(const httplib::Request& request)
{
    // The request is the HTTP layer's own, handed over read-only, and nothing reads its ranges after this.
    return std::exchange(const_cast<httplib::Request&>(request).ranges, {});
}

// More ranges than this in one request are refused: no client needs them.
constexpr std::size_t kMaxRanges = 8;
// A file reply is read and sent this many bytes at a time.
constexpr std::size_t kFileChunk = 64 * 1024;

struct Span
{
    std::size_t offset;
    std::size_t length;
};

// The spans of a file of `size` bytes that ranges ask for, in their order, or why they cannot be sent as asked.
struct RangeSpans
{
    std::vector<Span> spans;
    const char* refusal = nullptr;
};

// A range that starts past the end or ends before it starts, or an empty suffix, is outside the file; more than
// kMaxRanges, or two that overlap (the same bytes asked for twice), are refused too.
RangeSpans SpansOf(const httplib::Ranges& ranges, std::size_t size)
{
    if (ranges.size() > kMaxRanges)
        return {{}, kRangesRefused};
    RangeSpans asked;
    for (const auto& [first, last] : ranges)
    {
        if (first < 0)
        {
            // The last `last` bytes, or the whole file when it is shorter.
            if (last <= 0 || size == 0)
                return {{}, kRangeOutside};
            const std::size_t length = std::min(static_cast<std::size_t>(last), size);
            asked.spans.push_back({size - length, length});
            continue;
        }
        if (static_cast<std::size_t>(first) >= size || (last >= 0 && last < first))
            return {{}, kRangeOutside};
        const std::size_t end = last < 0 ? size : std::min(static_cast<std::size_t>(last) + 1, size);
        asked.spans.push_back({static_cast<std::size_t>(first), end - static_cast<std::size_t>(first)});
    }
    std::vector<Span> sorted = asked.spans;
    std::sort(sorted.begin(), sorted.end(), [](const Span& a, const Span& b) { return a.offset < b.offset; });
    for (std::size_t i = 1; i < sorted.size(); ++i)
    {
        if (sorted[i].offset < sorted[i - 1].offset + sorted[i - 1].length)
            return {{}, kRangesRefused};
    }
    return asked;
}

// A reply read from its file as it is sent, a chunk at a time: texts made here and spans of the file, in order.
// Whatever the file's size and the ranges, it holds one chunk of the file at once.
class FileReply final
{
public:
    explicit FileReply(std::ifstream stream) : m_Stream(std::move(stream)) {}

    void AddText(std::string text)
    {
        m_Size += text.size();
        m_Pieces.push_back({std::move(text), {0, 0}});
    }

    void AddSpan(Span span)
    {
        m_Size += span.length;
        m_Pieces.push_back({{}, span});
    }

    std::size_t Size() const { return m_Size; }

    // Writes the next chunk from `offset` on; false when the file no longer holds the bytes it held.
    bool Write(std::size_t offset, httplib::DataSink& sink)
    {
        for (const Piece& piece : m_Pieces)
        {
            const std::size_t length = piece.text.empty() ? piece.span.length : piece.text.size();
            if (offset >= length)
            {
                offset -= length;
                continue;
            }
            const std::size_t count = std::min(length - offset, kFileChunk);
            if (!piece.text.empty())
                return sink.write(piece.text.data() + offset, count);
            m_Chunk.resize(count);
            m_Stream.seekg(static_cast<std::streamoff>(piece.span.offset + offset));
            m_Stream.read(m_Chunk.data(), static_cast<std::streamsize>(count));
            if (!m_Stream || static_cast<std::size_t>(m_Stream.gcount()) != count)
                return false;
            return sink.write(m_Chunk.data(), count);
        }
        return false;
    }

private:
    struct Piece
    {
        std::string text;
        Span span;
    };

    std::ifstream m_Stream;
    std::vector<Piece> m_Pieces;
    std::vector<char> m_Chunk;
    std::size_t m_Size = 0;
};

std::string ContentRange(Span span, std::size_t size)
{
    return "bytes " + std::to_string(span.offset) + "-" + std::to_string(span.offset + span.length - 1) + "/" +
           std::to_string(size);
}

// Sends `file` whole, or the ranges asked for: one as it is, several as parts of one reply.
bool SendFile(const httplib::Ranges& ranges, httplib::Response& response, const fs::path& file,
              const std::string& contentType)
{
    std::ifstream stream(file, std::ios::binary | std::ios::ate);
    const std::streamoff end = stream ? static_cast<std::streamoff>(stream.tellg()) : -1;
    if (end < 0)
        return false;
    const auto size = static_cast<std::size_t>(end);
    const RangeSpans asked = SpansOf(ranges, size);
    if (asked.refusal != nullptr)
    {
        response.status = 416;
        SendJson(response, ErrorReply(416, asked.refusal));
        return true;
    }
    if (size == 0)
    {
        response.set_content("", contentType);
        return true;
    }
    auto reply = std::make_shared<FileReply>(std::move(stream));
    std::string replyType = contentType;
    if (asked.spans.empty())
        reply->AddSpan({0, size});
    else if (asked.spans.size() == 1)
    {
        response.status = 206;
        response.set_header("Content-Range", ContentRange(asked.spans.front(), size));
        reply->AddSpan(asked.spans.front());
    }
    else
    {
        response.status = 206;
        const std::string boundary = Random::HexText(16);
        replyType = "multipart/byteranges; boundary=" + boundary;
        for (const Span& span : asked.spans)
        {
            reply->AddText("--" + boundary + "\r\nContent-Type: " + contentType +
                           "\r\nContent-Range: " + ContentRange(span, size) + "\r\n\r\n");
            reply->AddSpan(span);
            reply->AddText("\r\n");
        }
        reply->AddText("--" + boundary + "--\r\n");
    }
    response.set_content_provider(
        reply->Size(), replyType,
        [reply](std::size_t offset, std::size_t, httplib::DataSink& sink) { return reply->Write(offset, sink); });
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
        TakeRanges(request);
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
    server.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        // A refusal of the HTTP layer's own, such as a range it could not read, may come with some ranges read.
        TakeRanges(request);
        if (!response.body.empty())
            return;
        if (response.status == 404)
            return SendNotFound(response);
        SendJson(response, ErrorReply(response.status, RefusalText(response.status)));
    });
}

void GameServer::ServeBundle(const httplib::Request& request, httplib::Response& response)
{
    const httplib::Ranges ranges = TakeRanges(request);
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
    if (!file || !SendFile(ranges, response, *file, "application/octet-stream"))
        SendNotFound(response);
}

void GameServer::ServePage(const httplib::Request& request, httplib::Response& response)
{
    const httplib::Ranges ranges = TakeRanges(request);
    const std::optional<fs::path> file = FileBelow(m_Folders.pages, request.matches[1].str());
    if (!file || !SendFile(ranges, response, *file, PageType(*file)))
        SendNotFound(response);
}
