#pragma once

// The HTTP server with the limits that keep one client from holding up the others:
// - every request has a total time to arrive, counted from the connection's start or from the reply before it on
//   the same connection, and its reply must be written within the same time after its handler; a client that sends
//   or reads a byte at a time is cut off when the time is up. A request's handler itself runs without a limit.
// - one client address holds a bounded number of connections at once; a further one is closed unanswered.
// - a request's head (the request line and the header lines) is bounded in bytes and in lines, as no endpoint needs a
//   large one: past either bound the request gets 431 and the connection is closed, and nothing more of it is kept.
// - no endpoint takes a body: a request that announces one past a small limit gets 413 and the connection is
//   closed, before any of the body is read.
// - a pool of workers of its own, larger than the connections of one client.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

class GuardedServer final : public httplib::Server
{
public:
    static constexpr std::chrono::seconds kRequestTime{10};
    static constexpr std::chrono::seconds kByteTime{5};
    static constexpr std::chrono::seconds kIdleTime{5};
    static constexpr std::size_t kRequestsPerConnection = 100;
    static constexpr std::size_t kConnectionsPerClient = 16;
    static constexpr std::size_t kWorkers = 64;
    static constexpr std::size_t kMaxBodyBytes = 4096;
    static constexpr std::size_t kMaxHeadBytes = 16384;
    static constexpr std::size_t kMaxHeadLines = 64;

    GuardedServer();

private:
    bool process_and_close_socket(socket_t socket) override;
    bool Admit(const std::string& client);
    void Leave(const std::string& client);

    std::mutex m_Lock;
    std::map<std::string, std::size_t> m_Clients;
};
