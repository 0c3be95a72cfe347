#pragma once

// The HTTP server with the limits that keep one client from holding up the others:
// - a request's head (the request line and the header lines) is read by one watcher thread for every connection at
//   once, and only a whole head goes to a worker: a client that sends its head a byte at a time holds no worker. An
//   idle kept-alive connection waits with the watcher too.
// - every request has a total time to arrive, counted from the connection's start or from the reply before it on
//   the same connection, and its reply must be written within the same time after its handler; a client that sends
//   or reads a byte at a time is cut off when the time is up. A request's handler itself runs without a limit.
// - one client address holds a bounded number of connections at once; a further one is closed unanswered. Each
//   connection's send buffer is bounded, so what an address has on its way is too. A connection that ends with
//   bytes still queued for its client counts for its address until they have reached it, for at most the byte
//   time; one cut off at a time bound, or still holding bytes then, is reset, so that the kernel keeps nothing of
//   it for a client that does not read.
// - a head is bounded in bytes and in lines, and each of its lines in bytes, as no endpoint needs a large one: past
//   any bound the request gets 431 (414 for its first line) and the connection is closed, and nothing more of it is
//   kept. A request that began to arrive and ran out of time gets 408 before its connection is closed.
// - a head that breaks the message rules (a request line other than method, space, target, space, HTTP/1.x, a
//   target with white space in it, a line without its CR LF, a folded line, a header name with anything but a
//   name's characters, a control character in a value, lengths that disagree, a length beside a chunked body, no
//   Host in an HTTP/1.1 request or two in any) gets 400 and the connection is closed: what follows it cannot be
//   told from a body.
// - a Range header is bounded in bytes, as its reader's cost grows with its length and a few ranges are all that a
//   file reply serves: a longer one gets 416.
// - no endpoint takes a body: a request that announces one gets 413 and the connection is closed, before any of
//   the body is read, so no request hides in one.
// - after a reply in the 400s other than 401, 403 and 404, the connection is closed; so it is after a request whose
//   Connection header lists the token "close" (in any case, among others), and nothing sent after it is carried out.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class GuardedServer final : public httplib::Server
{
public:
    static constexpr std::chrono::seconds kRequestTime{10};
    static constexpr std::chrono::seconds kByteTime{5};
    static constexpr std::chrono::seconds kIdleTime{5};
    static constexpr std::size_t kRequestsPerConnection = 100;
    static constexpr std::size_t kConnectionsPerClient = 16;
    // A connection's send buffer, which the kernel doubles for its own bookkeeping: with the connections of one
    // address, what that address can have on its way at once.
    static constexpr std::size_t kSendBufferBytes = 128 * 1024;
    static constexpr std::size_t kWorkers = 64;
    static constexpr std::size_t kMaxHeadBytes = 16384;
    static constexpr std::size_t kMaxHeadLines = 64;
    // One line of a head, with its CR LF.
    static constexpr std::size_t kMaxLineBytes = 8192;
    // A Range header's value: room for a few ranges of the largest offsets.
    static constexpr std::size_t kMaxRangeBytes = 512;

    GuardedServer();
    ~GuardedServer() override;

    struct Connection;

private:
    class Connections;

    // Runs on the listening thread: admits the connection and gives it to the watcher.
    bool process_and_close_socket(socket_t socket) override;
    // The watcher's loop, until `StopWatching`.
    void Watch();
    void StartWatching();
    void StopWatching();
    void HandOver(std::unique_ptr<Connection> connection);
    // Runs on a worker: one request whose head has arrived whole.
    void Serve(std::unique_ptr<Connection> connection);
    // How a connection ends: after its reply, whose bytes still on their way are waited for a while, or cut off,
    // dropping them.
    enum class Ending
    {
        Orderly,
        Cut,
    };
    void Close(std::unique_ptr<Connection> connection, Ending ending);
    bool Admit(const std::string& client);
    void Leave(const std::string& client);

    std::mutex m_Lock;
    std::map<std::string, std::size_t> m_Clients;

    std::mutex m_HandOverLock;
    std::vector<std::unique_ptr<Connection>> m_HandedOver;
    int m_Wake[2] = {-1, -1};
    std::atomic<bool> m_Stopping{false};
    std::thread m_Watcher;
    std::unique_ptr<httplib::ThreadPool> m_Workers;
};
