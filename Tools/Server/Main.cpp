// The local game server: answers the game's API, serves its bundles and web pages, and keeps the players in
// SQLite. It listens on the loopback address only, on a free port unless one is given, and says which on its
// standard output and in the port file when one is named.
//
//     GameServer --content DIR --pages DIR --bundles DIR [--data DIR] [--port N] [--port-file FILE]
//                [--new-players N] [--new-player-window SECONDS]
//
// At most N players (60) are made in any window of SECONDS (600), from all addresses together.
//
// Tests of a stalled server add --stall-first PATH (such as /api/notices): the first request to that path is never
// answered.
#include "Tools/Server/GameServer.h"
#include "Tools/Server/GuardedServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace
{
constexpr const char* kHost = "127.0.0.1";
constexpr const char* kDatabaseFile = "players.sqlite";

fs::path DefaultDataFolder()
{
    if (const char* home = std::getenv("VELTO_HOME"); home != nullptr && *home != '\0')
        return fs::absolute(fs::path(home) / "Server");
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && fs::path(data).is_absolute())
        return fs::path(data) / "morik" / "Server";
    if (const char* home = std::getenv("HOME"); home != nullptr && fs::path(home).is_absolute())
        return fs::path(home) / ".local" / "share" / "morik" / "Server";
    throw std::runtime_error("There is no data folder: set VELTO_HOME, XDG_DATA_HOME or HOME, or give --data");
}

std::map<std::string, std::string> ReadOptions(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i < argc; i += 2)
    {
        const std::string name = argv[i];
        if (!name.starts_with("--") || i + 1 >= argc)
            throw std::runtime_error("Usage: GameServer --content DIR --pages DIR --bundles DIR [--data DIR] "
                                     "[--port N] [--port-file FILE] [--new-players N] [--new-player-window SECONDS]");
        options[name.substr(2)] = argv[i + 1];
    }
    for (const char* needed : {"content", "pages", "bundles"})
    {
        if (!options.contains(needed))
            throw std::runtime_error(std::string("The option --") + needed + " is missing");
    }
    return options;
}

// A whole number of at least 1 given as an option, or the default.
std::int64_t Count(const std::map<std::string, std::string>& options, const char* name, std::int64_t fallback)
{
    const auto found = options.find(name);
    if (found == options.end())
        return fallback;
    std::int64_t value = 0;
    const std::string& text = found->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        throw std::runtime_error(std::string("The option --") + name + " takes a whole number of at least 1");
    return value;
}

// Written beside and renamed over, so a reader never sees half a number.
void WritePortFile(const fs::path& file, int port)
{
    const fs::path temporary = file.string() + ".part";
    {
        std::ofstream stream(temporary, std::ios::trunc);
        stream << port << '\n';
        if (!stream)
            throw std::runtime_error("Cannot write " + temporary.string());
    }
    fs::rename(temporary, file);
}

// One server at a time keeps its players in a folder: two would each write the one store, and a client's requests,
// split between them, would find its player known by one and not the other. The lock is held until the process
// ends, however it ends.
void LockDataFolder(const fs::path& data)
{
    const int folder = open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        throw std::runtime_error("Cannot open the data folder " + data.string() + ": " + std::strerror(errno));
    if (flock(folder, LOCK_EX | LOCK_NB) != 0)
    {
        const int why = errno;
        close(folder);
        if (why == EWOULDBLOCK)
            throw std::runtime_error("Another game server keeps its players in " + data.string() +
                                     ": one folder serves one server at a time");
        throw std::runtime_error("Cannot lock the data folder " + data.string() + ": " + std::strerror(why));
    }
}

// A port that another socket listens on is refused: the HTTP layer's own options would share it, and split the
// requests between two servers. The address may still be taken again while connections of a server before it wait
// out their close.
void ListenAlone(socket_t socket)
{
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

int Run(int argc, char** argv)
{
    const std::map<std::string, std::string> options = ReadOptions(argc, argv);
    const fs::path data = options.contains("data") ? fs::path(options.at("data")) : DefaultDataFolder();
    // The players' file holds their take-over passwords: what the server makes is its user's alone.
    umask(S_IRWXG | S_IRWXO);
    // A file that may grow no further (a full disk, a bound on file sizes) is a failed write, which leaves the store
    // as it was, not the end of the process.
    std::signal(SIGXFSZ, SIG_IGN);
    fs::create_directories(data);
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace);
    LockDataFolder(data);

    Catalogue catalogue = Catalogue::Load(options.at("content"));

    // A client that hangs up while its reply is written must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    // Stop requests are taken by one thread, which the server's threads leave alone.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    GuardedServer server;
    server.set_socket_options(ListenAlone);
    const int port = options.contains("port") ? std::stoi(options.at("port")) : 0;
    errno = 0;
    const int bound = port == 0 ? server.bind_to_any_port(kHost) : (server.bind_to_port(kHost, port) ? port : -1);
    if (bound <= 0)
    {
        const int why = errno;
        throw std::runtime_error("Cannot listen on " + std::string(kHost) + ": " +
                                 (why == EADDRINUSE ? "port " + std::to_string(port) + " is in use by another program"
                                                    : "port " + std::to_string(port) + ": " + std::strerror(why)));
    }
    const std::string address = "http://" + std::string(kHost) + ":" + std::to_string(bound) + "/";
    // Made once the port is the server's, so that a server that cannot listen leaves no store behind.
    PlayerStore store(data / kDatabaseFile);

    GameServer game(std::move(catalogue), store, ServerFolders{options.at("pages"), options.at("bundles")});
    game.SeedRivals();
    game.Install(server, address);
    game.BoundNewPlayers(static_cast<std::size_t>(Count(options, "new-players", GameServer::kNewPlayersPerWindow)),
                         Count(options, "new-player-window", GameServer::kNewPlayerWindowSeconds));
    if (options.contains("stall-first"))
        game.StallFirst(options.at("stall-first"));

    std::thread stopper([&server, &game, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        game.ReleaseStall();
        server.stop();
    });
    if (options.contains("port-file"))
        WritePortFile(options.at("port-file"), bound);
    std::cout << "The game server listens at " << address << " and keeps its players in " << data.string() << std::endl;
    const bool listened = server.listen_after_bind();
    // Wakes the stopper when the server ended by itself.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return listened ? EXIT_SUCCESS : EXIT_FAILURE;
}
} // namespace

int main(int argc, char** argv)
{
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::cerr << "The game server cannot start: " << error.what() << std::endl;
        return 2;
    }
}
