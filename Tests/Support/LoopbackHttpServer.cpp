/*
 * Accepts connections on one thread and serves each on a worker of its own. Serve reads a request,
 * records it, copies the route of its path and sends the reply piece by piece. m_Mutex guards the
 * routes, requests, open connections and workers, while the atomic m_IsStopping tells the threads
 * to end. Stop wakes blocked threads by shutting their sockets down and then joins them. Routes
 * run on the workers without the lock, so a route must itself guard what it shares with the test.
 */
#include "Tests/Support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace
{
bool SendAll(int connection, std::string_view bytes)
{
    while (!bytes.empty())
    {
        // send may take only part of the bytes, hence the loop. With MSG_NOSIGNAL a client that
        // has closed gives an error here rather than a SIGPIPE, which would end the test program.
        const ssize_t sent = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

std::string Lower(std::string text)
{
    // std::tolower is defined only for unsigned char values and EOF, so the parameter type matters
    // for bytes above 127.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    m_Listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port in the address is still zero, so bind picks a free one and getsockname reads it
    // back.
    if (m_Listener < 0 || bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_Listener, 16) != 0 || getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("The test server cannot listen on the loopback address");
    m_Port = ntohs(address.sin_port);
    m_Acceptor = std::thread([this] { Accept(); });
}

void LoopbackHttpServer::SetRoute(const std::string& path, Route route)
{
    const std::lock_guard lock(m_Mutex);
    m_Routes[path] = std::move(route);
}

std::string LoopbackHttpServer::GetUrl(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::GetRequests()
{
    const std::lock_guard lock(m_Mutex);
    return m_Requests;
}

std::size_t LoopbackHttpServer::GetOpenConnectionCount()
{
    const std::lock_guard lock(m_Mutex);
    return m_Connections.size();
}

void LoopbackHttpServer::Stop()
{
    // Only the first call gets through, so the destructor may follow an explicit Stop.
    if (m_IsStopping.exchange(true))
        return;
    // Shutting the listener down wakes the acceptor from accept. The descriptor is closed only
    // after the join, so its number cannot be reused while the acceptor still holds it.
    shutdown(m_Listener, SHUT_RDWR);
    if (m_Acceptor.joinable())
        m_Acceptor.join();
    close(m_Listener);
    std::vector<std::thread> workers;
    {
        // The acceptor has ended, so no connection or worker is added any more. The workers are
        // swapped out and joined after the lock is released, because each needs the lock to finish
        // Serve.
        const std::lock_guard lock(m_Mutex);
        for (int connection : m_Connections)
            shutdown(connection, SHUT_RDWR);
        workers.swap(m_Workers);
    }
    for (std::thread& worker : workers)
        worker.join();
}

void LoopbackHttpServer::Accept()
{
    while (!m_IsStopping)
    {
        const int connection = accept(m_Listener, nullptr, nullptr);
        if (connection < 0)
            break;
        const std::lock_guard lock(m_Mutex);
        // Stop may have begun since accept returned; such a connection is closed unserved.
        if (m_IsStopping)
        {
            close(connection);
            break;
        }
        m_Connections.push_back(connection);
        m_Workers.emplace_back([this, connection] { Serve(connection); });
    }
}

bool LoopbackHttpServer::ReadRequest(int connection, Request& request)
{
    std::string received;
    std::size_t headEnd = std::string::npos;
    char buffer[4096];
    // One recv may bring part of the head or some of the body as well, so the search for the empty
    // line is repeated over all that has arrived.
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos)
    {
        const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
        if (count <= 0)
            return false;
        received.append(buffer, static_cast<std::size_t>(count));
    }
    const std::string head = received.substr(0, headEnd);
    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const std::size_t space = requestLine.find(' ');
    request.method = requestLine.substr(0, space);
    // The target lies between the first and the last space: in "GET /a?b=1 HTTP/1.1" these are at
    // 3 and 10, which gives the 6 characters "/a?b=1".
    request.target = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
    while (lineEnd != std::string::npos && lineEnd < head.size())
    {
        // lineEnd stands at the CRLF before the next header, so 2 more is its start. The last
        // header has no CRLF of its own in head, and npos then ends the loop.
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        // A value of spaces alone becomes empty, since erase then gets npos as its count.
        value.erase(0, value.find_first_not_of(' '));
        request.headers[Lower(line.substr(0, colon))] = value;
    }

    // The 4 skips the empty line. What came along with the head is the start of the body: with a
    // content length of 10 and 4 bytes here, the loop below reads until it has the other 6.
    request.body = received.substr(headEnd + 4);
    const auto length = request.headers.find("content-length");
    const std::size_t expected = length != request.headers.end() ? std::stoul(length->second) : 0;
    while (request.body.size() < expected)
    {
        const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
        if (count <= 0)
            return false;
        request.body.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

void LoopbackHttpServer::Serve(int connection)
{
    Request request;
    // A request that breaks off before its end is neither recorded nor answered.
    if (ReadRequest(connection, request))
    {
        Route route;
        {
            const std::lock_guard lock(m_Mutex);
            m_Requests.push_back(request);
            // The query plays no part in the choice of route: "/a?b=1" looks up "/a". Without a
            // '?' the whole target is the path.
            const std::string path = request.target.substr(0, request.target.find('?'));
            // The copy lets the route run without the lock, even if SetRoute replaces it
            // meanwhile.
            if (const auto found = m_Routes.find(path); found != m_Routes.end())
                route = found->second;
        }
        const Reply reply = route ? route(request) : Status(404, "Not Found", "nothing here");
        bool isOpen = SendAll(connection, reply.head + "\r\n");
        for (std::size_t round = 0; round < reply.repeats && isOpen; ++round)
        {
            for (const std::string& piece : reply.pieces)
            {
                if (!isOpen || m_IsStopping)
                    break;
                if (reply.pause.count() > 0)
                    std::this_thread::sleep_for(reply.pause);
                isOpen = SendAll(connection, piece);
            }
        }
        if (reply.stalls)
        {
            char ignored;
            // Blocks until the client closes or Stop shuts the socket down; what the client sends
            // meanwhile is discarded.
            while (!m_IsStopping && recv(connection, &ignored, 1, 0) > 0)
            {
            }
        }
    }
    shutdown(connection, SHUT_RDWR);
    const std::lock_guard lock(m_Mutex);
    // Closing and erasing happen under one lock, so Stop cannot shut down a number that is already
    // closed and may belong to another socket.
    close(connection);
    std::erase(m_Connections, connection);
}

LoopbackHttpServer::Reply LoopbackHttpServer::Ok(const std::string& body, const std::string& contentType,
                                                 const std::string& extraHeaders)
{
    // Each extra header must end in CRLF itself, as Serve adds only the empty line after the head.
    return {"HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\nConnection: close\r\n" + extraHeaders,
            {body}};
}

LoopbackHttpServer::Reply LoopbackHttpServer::Status(int code, const std::string& phrase, const std::string& body)
{
    return {"HTTP/1.1 " + std::to_string(code) + " " + phrase + "\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\nConnection: close\r\n",
            {body}};
}

LoopbackHttpServer::Reply LoopbackHttpServer::Redirect(const std::string& location)
{
    return {"HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n", {}};
}
