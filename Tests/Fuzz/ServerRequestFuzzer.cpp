// Hands one request target to the game server's routes as a GET, over the catalogue of the content and a store in
// memory that is made afresh for each input; "{PID}" in the target stands for the key of a player registered
// first. Whatever the target, the server must answer: an API reply is JSON, and no request may make the server fail.
#include "Tools/Server/GameServer.h"

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

// One request in, the reply out, with no socket between.
class TextStream final : public httplib::Stream
{
public:
    explicit TextStream(std::string in) : m_In(std::move(in)) {}

    bool is_readable() const override { return m_At < m_In.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* into, size_t size) override
    {
        const std::size_t count = std::min(size, m_In.size() - m_At);
        m_In.copy(into, count, m_At);
        m_At += count;
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* from, size_t size) override
    {
        m_Out.append(from, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 8080;
    }
    socket_t socket() const override { return -1; }

    const std::string& Out() const { return m_Out; }

private:
    std::string m_In;
    std::size_t m_At = 0;
    std::string m_Out;
};

class DirectServer final : public httplib::Server
{
public:
    std::string Answer(const std::string& target)
    {
        TextStream stream("GET " + target + " HTTP/1.1\r\nHost: fuzz\r\n\r\n");
        bool closed = false;
        process_request(stream, true, closed, [](httplib::Request&) {});
        return stream.Out();
    }
};

struct Reply
{
    int status = 0;
    std::string body;
};

Reply Split(const std::string& text)
{
    Reply reply;
    if (text.rfind("HTTP/1.1 ", 0) != 0 || text.size() < 12)
        Fail("No status line: " + text.substr(0, 80));
    reply.status = std::atoi(text.c_str() + 9);
    const std::size_t end = text.find("\r\n\r\n");
    if (end != std::string::npos)
        reply.body = text.substr(end + 4);
    return reply;
}

const Catalogue& SharedCatalogue()
{
    static const Catalogue kCatalogue = Catalogue::Load(SERVER_CONTENT_FOLDER);
    return kCatalogue;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string target(reinterpret_cast<const char*>(data), size);
    PlayerStore store(":memory:");
    GameServer game(SharedCatalogue(), store, ServerFolders{SERVER_CONTENT_FOLDER "/Pages", "/nonexistent"});
    game.SeedRivals();
    DirectServer server;
    game.Install(server, "http://127.0.0.1:8080/");

    const Reply registered = Split(server.Answer("/api/register?name=Fuzz"));
    const std::string player = Json::parse(registered.body).at("playerId").get<std::string>();
    for (std::size_t at = target.find("{PID}"); at != std::string::npos; at = target.find("{PID}", at + player.size()))
        target.replace(at, 5, player);

    const Reply reply = Split(server.Answer(target));
    if (reply.status == 500)
        Fail("The server failed on " + target + ": " + reply.body);
    if (target.rfind("/api/", 0) == 0 && reply.status == 200 && !Json::accept(reply.body))
        Fail("The reply to " + target + " is not JSON: " + reply.body);
    return 0;
}
