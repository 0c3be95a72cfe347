// A small HTTP/1.1 server on the loopback address for the web tests. Each connection gets a thread, reads one request
// and is answered from the route of its path; the connection then closes. A reply may come in pieces with pauses, be
// cut off, or stall until the server stops. Stopping ends every connection at once.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer
{
public:
    struct Request
    {
        std::string method;
        std::string target;
        // Header names in lower case.
        std::map<std::string, std::string> headers;
        std::string body;
    };

    struct Reply
    {
        // The status line and the headers, each ending in CRLF; the empty line is added.
        std::string head;
        std::vector<std::string> pieces;
        std::chrono::milliseconds pause{0};
        // Keeps the connection open, silent, once the pieces are sent.
        bool stalls = false;
        // The pieces are sent this many times over, for a long or an endless body; the client may close first.
        std::size_t repeats = 1;
    };

    using Route = std::function<Reply(const Request&)>;

    // Starts listening on a free port.
    LoopbackHttpServer();
    ~LoopbackHttpServer() { Stop(); }

    void SetRoute(const std::string& path, Route route);
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string GetUrl(const std::string& path) const;
    void Stop();

    std::vector<Request> GetRequests();
    // The connections still open: a worker closes its own once its reply is sent or its client has gone.
    std::size_t GetOpenConnectionCount();

    // A whole reply with its length.
    static Reply Ok(const std::string& body, const std::string& contentType = "text/plain",
                    const std::string& extraHeaders = "");
    static Reply Status(int code, const std::string& phrase, const std::string& body = "");
    static Reply Redirect(const std::string& location);

private:
    void Accept();
    void Serve(int connection);
    static bool ReadRequest(int connection, Request& request);

    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_IsStopping = false;
    std::thread m_Acceptor;
    std::mutex m_Mutex;
    std::map<std::string, Route> m_Routes;
    std::vector<Request> m_Requests;
    std::vector<int> m_Connections;
    std::vector<std::thread> m_Workers;
};
