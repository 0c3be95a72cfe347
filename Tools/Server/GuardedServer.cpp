#include "Tools/Server/GuardedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace
{
using Clock = std::chrono::steady_clock;

void AddressOf(const sockaddr_storage& address, std::string& ip, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
    {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &in.sin_addr, text, sizeof(text));
        port = ntohs(in.sin_port);
    }
    else if (address.ss_family == AF_INET6)
    {
        const auto& in = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &in.sin6_addr, text, sizeof(text));
        port = ntohs(in.sin6_port);
    }
    ip = text;
}

// One connection, whose reads and writes each wait at most the byte time and never past the request's deadline. A
// request's head (its request line and header lines) is read within a bound of bytes and lines; past it nothing more
// is read or written for the request, and the connection is to be closed with a refusal.
class DeadlineStream final : public httplib::Stream
{
public:
    explicit DeadlineStream(int socket) : m_Socket(socket) { StartRequestTime(); }

    // Also starts the reading of a request's head.
    void StartRequestTime()
    {
        m_Deadline = Clock::now() + GuardedServer::kRequestTime;
        m_HeadBytes = 0;
        m_HeadLines = 0;
    }
    // Also ends the reading of the head: the request is being handled.
    void StopRequestTime()
    {
        m_Deadline = Clock::time_point::max();
        m_HeadBytes = kNotInHead;
    }
    void CloseAfterReply() { m_Closing = true; }
    // True once the request overran its time, or is to be the last one.
    bool IsClosing() const { return m_Closing || m_Expired || m_HeadTooLarge; }
    bool IsHeadTooLarge() const { return m_HeadTooLarge; }

    // Waits for the first byte of a request, at most `limit`.
    bool WaitReadable(std::chrono::milliseconds limit) const { return Wait(POLLIN, limit); }

    bool is_readable() const override { return Wait(POLLIN, GuardedServer::kByteTime); }
    bool is_writable() const override { return Wait(POLLOUT, GuardedServer::kByteTime); }

    ssize_t read(char* into, size_t size) override
    {
        if (m_Closing || m_HeadTooLarge || !is_readable())
            return -1;
        if (m_HeadBytes != kNotInHead)
            size = std::min(size, GuardedServer::kMaxHeadBytes - m_HeadBytes);
        ssize_t got = 0;
        do
            got = recv(m_Socket, into, size, 0);
        while (got < 0 && errno == EINTR);
        if (got > 0 && m_HeadBytes != kNotInHead)
            CountHead(into, static_cast<std::size_t>(got));
        return got;
    }

    ssize_t write(const char* from, size_t size) override
    {
        // The library's own answer to a head it could not read whole is replaced by the refusal.
        if (m_HeadTooLarge)
            return -1;
        return Send(from, size);
    }

    // Answers a request whose head is past the bound, and reads on for a short while, so that the client sees the
    // answer rather than a reset of what it was still sending.
    void RefuseHead()
    {
        const std::string body = R"({"errors":["The request's header is too large."],"resultCode":431})";
        const std::string reply = "HTTP/1.1 431 Request Header Fields Too Large\r\n"
                                  "Content-Type: application/json; charset=utf-8\r\nContent-Length: " +
                                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        for (std::size_t sent = 0; sent < reply.size();)
        {
            const ssize_t part = Send(reply.data() + sent, reply.size() - sent);
            if (part <= 0)
                return;
            sent += static_cast<std::size_t>(part);
        }
        shutdown(m_Socket, SHUT_WR);
        m_Deadline = std::min(m_Deadline, Clock::now() + kRefusalReadTime);
        char discarded[4096];
        for (std::size_t left = kRefusalReadBytes; left > 0 && Wait(POLLIN, kRefusalReadTime);)
        {
            const ssize_t got = recv(m_Socket, discarded, std::min(left, sizeof(discarded)), 0);
            if (got <= 0)
                break;
            left -= static_cast<std::size_t>(got);
        }
    }

    ssize_t Send(const char* from, size_t size)
    {
        while (true)
        {
            if (!is_writable())
                return -1;
            const ssize_t sent = send(m_Socket, from, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return sent;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        if (getpeername(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            AddressOf(address, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        if (getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            AddressOf(address, ip, port);
    }

    socket_t socket() const override { return m_Socket; }

private:
    static constexpr std::size_t kNotInHead = static_cast<std::size_t>(-1);
    static constexpr std::chrono::seconds kRefusalReadTime{1};
    static constexpr std::size_t kRefusalReadBytes = std::size_t{1} << 20;

    void CountHead(const char* from, std::size_t size)
    {
        m_HeadBytes += size;
        m_HeadLines += static_cast<std::size_t>(std::count(from, from + size, '\n'));
        m_HeadTooLarge = m_HeadBytes >= GuardedServer::kMaxHeadBytes || m_HeadLines > GuardedServer::kMaxHeadLines;
    }

    bool Wait(short events, std::chrono::milliseconds limit) const
    {
        const Clock::time_point end = Clock::now() + limit;
        while (true)
        {
            const Clock::time_point now = Clock::now();
            if (now >= m_Deadline)
            {
                m_Expired = true;
                return false;
            }
            if (now >= end)
                return false;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::min(end, m_Deadline) - now);
            pollfd one{m_Socket, events, 0};
            const int ready = poll(&one, 1, static_cast<int>(left.count()));
            if (ready > 0)
                return (one.revents & (events | POLLHUP | POLLERR)) != 0;
            if (ready < 0 && errno != EINTR)
                return false;
        }
    }

    int m_Socket;
    Clock::time_point m_Deadline;
    bool m_Closing = false;
    mutable bool m_Expired = false;
    std::size_t m_HeadBytes = 0;
    std::size_t m_HeadLines = 0;
    bool m_HeadTooLarge = false;
};

// The connection that the calling worker serves.
thread_local DeadlineStream* t_Connection = nullptr;

// A body of unknown length, or of a length past the limit or not a number.
bool CarriesBody(const httplib::Request& request)
{
    if (request.has_header("Transfer-Encoding"))
        return true;
    if (!request.has_header("Content-Length"))
        return false;
    const std::string text = request.get_header_value("Content-Length");
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    return error != std::errc() || end != text.data() + text.size() || length > GuardedServer::kMaxBodyBytes;
}
} // namespace

GuardedServer::GuardedServer()
{
    new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    set_payload_max_length(kMaxBodyBytes);
    set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (t_Connection != nullptr)
            t_Connection->StopRequestTime();
        if (!CarriesBody(request))
            return HandlerResponse::Unhandled;
        // Nothing more is read from this connection, so the body never reaches memory.
        if (t_Connection != nullptr)
            t_Connection->CloseAfterReply();
        response.status = 413;
        response.set_header("Connection", "close");
        response.set_content(R"({"errors":["A request carries no body."],"resultCode":413})",
                             "application/json; charset=utf-8");
        return HandlerResponse::Handled;
    });
    set_post_routing_handler([](const httplib::Request&, httplib::Response&) {
        if (t_Connection != nullptr)
            t_Connection->StartRequestTime();
    });
}

bool GuardedServer::process_and_close_socket(socket_t socket)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    std::string client;
    int port = 0;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        AddressOf(address, client, port);
    bool served = false;
    if (Admit(client))
    {
        DeadlineStream stream(socket);
        t_Connection = &stream;
        for (std::size_t left = kRequestsPerConnection; left > 0; --left)
        {
            if (!stream.WaitReadable(kIdleTime))
                break;
            bool closed = false;
            served = process_request(stream, left == 1, closed, nullptr);
            if (stream.IsHeadTooLarge())
                stream.RefuseHead();
            if (!served || closed || stream.IsClosing())
                break;
            stream.StartRequestTime();
        }
        t_Connection = nullptr;
        Leave(client);
    }
    shutdown(socket, SHUT_RDWR);
    close(socket);
    return served;
}

bool GuardedServer::Admit(const std::string& client)
{
    const std::lock_guard lock(m_Lock);
    std::size_t& count = m_Clients[client];
    if (count >= kConnectionsPerClient)
        return false;
    ++count;
    return true;
}

void GuardedServer::Leave(const std::string& client)
{
    const std::lock_guard lock(m_Lock);
    const auto found = m_Clients.find(client);
    if (found != m_Clients.end() && --found->second == 0)
        m_Clients.erase(found);
}
