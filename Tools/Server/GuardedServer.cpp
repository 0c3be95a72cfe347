#include "Tools/Server/GuardedServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>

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

std::string RefusalReply(int status, const char* reason, const char* text)
{
    nlohmann::ordered_json reply;
    reply["errors"] = nlohmann::ordered_json::array({text});
    reply["resultCode"] = status;
    const std::string body = reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The refusals that leave the rest of the connection's bytes in doubt, so that it is closed after them.
bool EndsConnection(int status)
{
    return status >= 400 && status < 500 && status != 401 && status != 403 && status != 404;
}

// A reply head that offers to keep the connection, rewritten to say that it is closed; empty when it offers none.
std::string ClosingHead(std::string_view bytes)
{
    const std::size_t headEnd = bytes.find("\r\n\r\n");
    const std::size_t offer = bytes.find("\r\nKeep-Alive:");
    if (headEnd == std::string_view::npos || offer == std::string_view::npos || offer >= headEnd)
        return {};
    const std::size_t lineEnd = bytes.find("\r\n", offer + 2);
    std::string head(bytes.substr(0, offer));
    head += "\r\nConnection: close";
    head += bytes.substr(lineEnd);
    return head;
}

// What the head of a request, read so far, says about it.
enum class Verdict
{
    Incomplete,
    Whole,
    TooLarge,
    TargetTooLong,
    Malformed,
    Body,
    Ranges,
    // Not the head's own verdict: the time for the request ran out while part of it had come.
    Late,
};

bool IsNameCharacter(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return true;
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsControl(unsigned char c)
{
    return (c < 0x20 && c != '\t') || c == 0x7f;
}

bool IsHexDigit(unsigned char c)
{
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// The characters that an address holds as they are: letters, digits and "-._~".
bool IsUnreserved(unsigned char c)
{
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '-' || c == '.' || c == '_' ||
           c == '~';
}

bool IsSubDelimiter(unsigned char c)
{
    return std::string_view("!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}

// A request's target is an address's path and query, or a whole address: besides the characters above it holds
// only escapes and the delimiters of its parts, and no byte above 0x7f, no white space, no quote, no "#<>\^`{|}".
bool IsTargetCharacter(unsigned char c)
{
    return IsUnreserved(c) || IsSubDelimiter(c) ||
           std::string_view("%:@/?[]").find(static_cast<char>(c)) != std::string_view::npos;
}

// A host's name: those characters, sub-delimiters and whole escapes; it may be empty.
bool IsHostName(std::string_view name)
{
    for (std::size_t at = 0; at < name.size(); ++at)
    {
        const auto c = static_cast<unsigned char>(name[at]);
        if (c == '%')
        {
            if (at + 2 >= name.size() || !IsHexDigit(name[at + 1]) || !IsHexDigit(name[at + 2]))
                return false;
            at += 2;
        }
        else if (!IsUnreserved(c) && !IsSubDelimiter(c))
            return false;
    }
    return true;
}

// What a host's brackets hold: an IPv6 address, or "v", a hex version, "." and that version's text.
bool IsBracketedAddress(std::string_view address)
{
    if (!address.empty() && (address.front() | 0x20) == 'v')
    {
        const std::size_t dot = address.find('.');
        if (dot == std::string_view::npos || dot < 2 || dot + 1 == address.size())
            return false;
        const std::string_view version = address.substr(1, dot - 1);
        const std::string_view text = address.substr(dot + 1);
        return std::all_of(version.begin(), version.end(), [](char c) { return IsHexDigit(c); }) &&
               std::all_of(text.begin(), text.end(),
                           [](char c) { return IsUnreserved(c) || IsSubDelimiter(c) || c == ':'; });
    }
    in6_addr parsed{};
    return address.size() < INET6_ADDRSTRLEN && inet_pton(AF_INET6, std::string(address).c_str(), &parsed) == 1;
}

// A Host value is a name or a bracketed address, then maybe a colon and a port of digits (maybe none).
bool IsHostValue(std::string_view value)
{
    std::string_view port;
    if (!value.empty() && value.front() == '[')
    {
        const std::size_t close = value.find(']');
        if (close == std::string_view::npos || !IsBracketedAddress(value.substr(1, close - 1)))
            return false;
        port = value.substr(close + 1);
    }
    else
    {
        const std::size_t colon = value.find(':');
        if (!IsHostName(value.substr(0, colon)))
            return false;
        port = colon == std::string_view::npos ? std::string_view() : value.substr(colon);
    }
    if (port.empty())
        return true;
    return port.front() == ':' &&
           std::all_of(port.begin() + 1, port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool NameIs(std::string_view name, std::string_view lowercase)
{
    return name.size() == lowercase.size() &&
           std::equal(name.begin(), name.end(), lowercase.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a | 0x20 : a) == b; });
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Whether a header value that is a comma-separated list holds the token, in any case.
bool HasToken(std::string_view list, std::string_view lowercase)
{
    while (true)
    {
        const std::size_t comma = list.find(',');
        if (NameIs(Trimmed(list.substr(0, comma)), lowercase))
            return true;
        if (comma == std::string_view::npos)
            return false;
        list.remove_prefix(comma + 1);
    }
}

// Reads a head a whole line at a time as its bytes come, so that each byte is looked at once.
class HeadScan final
{
public:
    // `bytes` are those of the request from its first one on, of which those before `Size` are unchanged.
    Verdict Next(std::string_view bytes)
    {
        while (true)
        {
            const std::size_t end = bytes.find('\n', m_At);
            // A line is judged by its length as soon as it is too long, whole or not.
            const std::size_t lineBytes = (end == std::string_view::npos ? bytes.size() : end + 1) - m_At;
            if (lineBytes > GuardedServer::kMaxLineBytes)
                return m_Lines == 0 ? Verdict::TargetTooLong : Verdict::TooLarge;
            if (end == std::string_view::npos)
                return bytes.size() >= GuardedServer::kMaxHeadBytes ? Verdict::TooLarge : Verdict::Incomplete;
            const std::size_t lineStart = m_At;
            m_At = end + 1;
            ++m_Lines;
            if (m_At > GuardedServer::kMaxHeadBytes)
                return Verdict::TooLarge;
            if (end == lineStart || bytes[end - 1] != '\r')
                return Verdict::Malformed;
            const std::string_view line = bytes.substr(lineStart, end - 1 - lineStart);
            // The empty line that ends the head is none of its lines.
            if (m_Lines > GuardedServer::kMaxHeadLines &&
                !(line.empty() && m_Lines == GuardedServer::kMaxHeadLines + 1))
                return Verdict::TooLarge;
            if (m_Lines == 1)
            {
                if (!RequestLine(line))
                    return Verdict::Malformed;
                continue;
            }
            if (line.empty())
                return Ending();
            if (!Header(line))
                return Verdict::Malformed;
        }
    }

    // The bytes of the head once it is whole.
    std::size_t Size() const { return m_At; }
    // The client asks for the connection to be closed after the reply.
    bool Closes() const { return m_Closes; }

private:
    // The method, one space, the target, one space, the version: a target holds only an address's characters,
    // and the version is HTTP/1.0 or a later HTTP/1.x.
    bool RequestLine(std::string_view line)
    {
        const std::size_t first = line.find(' ');
        const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        if (second == std::string_view::npos)
            return false;
        const std::string_view method = line.substr(0, first);
        const std::string_view target = line.substr(first + 1, second - first - 1);
        const std::string_view version = line.substr(second + 1);
        if (method.empty() || !std::all_of(method.begin(), method.end(), [](char c) { return IsNameCharacter(c); }))
            return false;
        if (target.empty() || !std::all_of(target.begin(), target.end(), [](char c) { return IsTargetCharacter(c); }))
            return false;
        if (version.size() != 8 || version.substr(0, 7) != "HTTP/1." || version[7] < '0' || version[7] > '9')
            return false;
        m_NeedsHost = version[7] != '0';
        return true;
    }

    bool Header(std::string_view line)
    {
        const std::size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos)
            return false;
        const std::string_view name = line.substr(0, colon);
        if (!std::all_of(name.begin(), name.end(), [](char c) { return IsNameCharacter(c); }))
            return false;
        const std::string_view value = Trimmed(line.substr(colon + 1));
        if (std::any_of(value.begin(), value.end(), [](char c) { return IsControl(c); }))
            return false;
        if (NameIs(name, "host"))
        {
            if (!IsHostValue(value))
                return false;
            ++m_Hosts;
        }
        if (NameIs(name, "transfer-encoding"))
            m_Chunked = true;
        if (NameIs(name, "connection") && HasToken(value, "close"))
            m_Closes = true;
        if (NameIs(name, "range") && value.size() > GuardedServer::kMaxRangeBytes)
            m_LongRange = true;
        if (NameIs(name, "content-length"))
        {
            std::uint64_t length = 0;
            const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (value.empty() || error != std::errc() || at != value.data() + value.size())
                m_LengthUnknown = true;
            else if (m_Length && *m_Length != length)
                m_LengthsDiffer = true;
            else
                m_Length = length;
        }
        return true;
    }

    Verdict Ending() const
    {
        if (m_LengthsDiffer || (m_Chunked && (m_Length || m_LengthUnknown)))
            return Verdict::Malformed;
        // A request names its host once, and an HTTP/1.1 request must name it.
        if (m_Hosts > 1 || (m_NeedsHost && m_Hosts == 0))
            return Verdict::Malformed;
        if (m_Chunked || m_LengthUnknown || m_Length.value_or(0) != 0)
            return Verdict::Body;
        if (m_LongRange)
            return Verdict::Ranges;
        return Verdict::Whole;
    }

    std::size_t m_At = 0;
    std::size_t m_Lines = 0;
    std::optional<std::uint64_t> m_Length;
    bool m_LengthUnknown = false;
    bool m_LengthsDiffer = false;
    bool m_Chunked = false;
    bool m_LongRange = false;
    bool m_NeedsHost = false;
    bool m_Closes = false;
    std::size_t m_Hosts = 0;
};

// One connection as a worker sees it: it reads only the head that the watcher has already taken in, and never
// waits for a client's byte; its writes each wait at most the byte time and never past the request's deadline.
class DeadlineStream final : public httplib::Stream
{
public:
    explicit DeadlineStream(int socket) : m_Socket(socket) { StartRequestTime(); }

    void StartRequestTime()
    {
        m_Deadline = Clock::now() + GuardedServer::kRequestTime;
        m_Status = 0;
    }
    // The request is being handled.
    void StopRequestTime() { m_Deadline = Clock::time_point::max(); }
    Clock::time_point Deadline() const { return m_Deadline; }
    void CloseAfterReply() { m_Closing = true; }
    // True once the request overran its time, or is to be the last one.
    bool IsClosing() const { return m_Closing || m_Expired; }
    // True once a write found no room within its time: what the reply left queued is for nobody.
    bool WasCutOff() const { return m_Expired || m_Stuck; }

    // The bytes that came after the head of the request handled last, and the head that the watcher passes on.
    std::string& Unread() { return m_Unread; }
    void AllowHead(std::size_t bytes) { m_HeadLeft = bytes; }
    // Drops what the request's handling left unread of its head, so that it is not taken for the next request.
    void EndRequest()
    {
        m_Unread.erase(0, m_HeadLeft);
        m_HeadLeft = 0;
        StartRequestTime();
    }

    bool is_readable() const override { return m_HeadLeft > 0; }
    bool is_writable() const override { return Wait(POLLOUT, GuardedServer::kByteTime); }

    ssize_t read(char* into, size_t size) override
    {
        if (m_HeadLeft == 0)
            return -1;
        const std::size_t taken = std::min(size, m_HeadLeft);
        std::copy_n(m_Unread.data(), taken, into);
        m_Unread.erase(0, taken);
        m_HeadLeft -= taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* from, size_t size) override
    {
        // The status line comes first in the reply's first write, with the rest of the head.
        if (m_Status < 200 && size >= 12 && std::string_view(from, 9) == "HTTP/1.1 ")
        {
            std::from_chars(from + 9, from + 12, m_Status);
            if (EndsConnection(m_Status))
            {
                m_Closing = true;
                const std::string head = ClosingHead(std::string_view(from, size));
                if (!head.empty())
                    return SendAll(head) ? static_cast<ssize_t>(size) : -1;
            }
        }
        return Send(from, size);
    }

    bool SendAll(std::string_view bytes)
    {
        while (!bytes.empty())
        {
            const ssize_t sent = Send(bytes.data(), bytes.size());
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    ssize_t Send(const char* from, size_t size)
    {
        while (true)
        {
            if (!is_writable())
            {
                m_Stuck = true;
                return -1;
            }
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
    bool m_Stuck = false;
    int m_Status = 0;
    std::string m_Unread;
    std::size_t m_HeadLeft = 0;
};

// The connection that the calling worker serves.
thread_local DeadlineStream* t_Connection = nullptr;

constexpr std::chrono::seconds kRefusalTime{1};
constexpr std::size_t kRefusalReadBytes = std::size_t{1} << 20;
constexpr std::size_t kReadChunk = 4096;
constexpr std::chrono::milliseconds kFlushLook{20};
// Reads of what a client sends while its connection is flushed, at most, each time the watcher looks at it.
constexpr int kFlushReads = 16;
} // namespace

struct GuardedServer::Connection
{
    Connection(int socket, std::string address) : stream(socket), client(std::move(address)) {}

    DeadlineStream stream;
    std::string client;
    std::size_t requestsLeft = kRequestsPerConnection;
    HeadScan scan;
    Clock::time_point lastByte = Clock::now();
    // A refusal being written, and then what the client still sends being read and dropped for a short while, so
    // that it sees the refusal rather than a reset.
    std::string refusal;
    std::size_t refusalSent = 0;
    bool draining = false;
    std::size_t drainLeft = kRefusalReadBytes;
    Clock::time_point refusalEnd;
    // Closed for writing, with bytes of a reply still on their way: it is watched until the client has them all.
    bool flushing = false;
    Clock::time_point flushEnd;
    // The client sends nothing more: its socket is not waited on, which would be ready at once, again and again.
    bool clientDone = false;

    int Socket() const { return stream.socket(); }
    Clock::time_point Expiry() const
    {
        if (flushing)
            return flushEnd;
        if (!refusal.empty())
            return refusalEnd;
        return std::min(stream.Deadline(), lastByte + kByteTime);
    }
};

namespace
{
enum class Next
{
    Wait,
    Serve,
    // Closed once what is queued has reached the client, within a time.
    Close,
    // Closed at once, dropping what is queued: its time ran out.
    Cut,
};

// The bytes the connection has sent and the client has not acknowledged.
int QueuedBytes(int socket)
{
    int queued = 0;
    return ioctl(socket, SIOCOUTQ, &queued) == 0 ? queued : 0;
}

void Refuse(GuardedServer::Connection& connection, Verdict verdict, Clock::time_point now)
{
    switch (verdict)
    {
    case Verdict::TooLarge:
        connection.refusal = RefusalReply(431, "Request Header Fields Too Large", "The request's header is too large.");
        break;
    case Verdict::TargetTooLong:
        connection.refusal = RefusalReply(414, "URI Too Long", "The request's target is too long.");
        break;
    case Verdict::Late:
        connection.refusal = RefusalReply(408, "Request Timeout", "The request took too long to arrive.");
        break;
    case Verdict::Body:
        connection.refusal = RefusalReply(413, "Payload Too Large", "A request carries no body.");
        break;
    case Verdict::Ranges:
        connection.refusal = RefusalReply(416, "Range Not Satisfiable", "The ranges are too many or overlap.");
        break;
    default:
        connection.refusal = RefusalReply(400, "Bad Request", "The request is malformed.");
        break;
    }
    connection.refusalEnd = now + kRefusalTime;
    connection.stream.Unread().clear();
}

// Moves a watched connection on by what its socket is ready for.
Next Advance(GuardedServer::Connection& connection, short ready, Clock::time_point now)
{
    const int socket = connection.Socket();
    if (connection.flushing)
    {
        char discarded[kReadChunk];
        // What the client still sends is read and dropped, so that it sees the end rather than a reset.
        for (int read = 0; read < kFlushReads && (ready & (POLLIN | POLLHUP | POLLERR)) != 0 && !connection.clientDone;
             ++read)
        {
            const ssize_t got = recv(socket, discarded, sizeof(discarded), MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                break;
            connection.clientDone = got <= 0;
        }
        if (QueuedBytes(socket) == 0)
            return Next::Close;
        return now >= connection.flushEnd ? Next::Cut : Next::Wait;
    }
    if (connection.draining)
    {
        char discarded[kReadChunk];
        if ((ready & (POLLIN | POLLHUP | POLLERR)) != 0)
        {
            const ssize_t got =
                recv(socket, discarded, std::min(sizeof(discarded), connection.drainLeft), MSG_DONTWAIT);
            if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return Next::Cut;
            if (got == 0)
                return Next::Close;
            if (got > 0 && (connection.drainLeft -= static_cast<std::size_t>(got)) == 0)
                return Next::Close;
        }
        return now >= connection.refusalEnd ? Next::Cut : Next::Wait;
    }
    if (!connection.refusal.empty())
    {
        const ssize_t sent = send(socket, connection.refusal.data() + connection.refusalSent,
                                  connection.refusal.size() - connection.refusalSent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return Next::Cut;
        if (sent > 0 && (connection.refusalSent += static_cast<std::size_t>(sent)) == connection.refusal.size())
        {
            shutdown(socket, SHUT_WR);
            connection.draining = true;
        }
        return now >= connection.refusalEnd ? Next::Cut : Next::Wait;
    }
    std::string& unread = connection.stream.Unread();
    if ((ready & (POLLIN | POLLHUP | POLLERR)) != 0 && unread.size() < GuardedServer::kMaxHeadBytes)
    {
        const std::size_t had = unread.size();
        unread.resize(had + kReadChunk);
        const ssize_t got = recv(socket, unread.data() + had, kReadChunk, MSG_DONTWAIT);
        unread.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return Next::Cut;
        if (got == 0)
            return Next::Close;
        if (got > 0)
            connection.lastByte = now;
    }
    const Verdict verdict = connection.scan.Next(unread);
    if (verdict == Verdict::Whole)
    {
        connection.stream.AllowHead(connection.scan.Size());
        return Next::Serve;
    }
    if (verdict != Verdict::Incomplete)
    {
        Refuse(connection, verdict, now);
        return Advance(connection, POLLOUT, now);
    }
    if (now < connection.Expiry())
        return Next::Wait;
    // A client that began a request and let its time run out is told so; an idle kept-alive one is only closed.
    if (unread.empty())
        return Next::Close;
    Refuse(connection, Verdict::Late, now);
    return Advance(connection, POLLOUT, now);
}
} // namespace

// The listening thread's task queue: it runs the hand-over of each new connection at once, and its end stops the
// watcher and the workers, so that no request is served once the server has stopped listening.
class GuardedServer::Connections final : public httplib::TaskQueue
{
public:
    explicit Connections(GuardedServer& server) : m_Server(server) { m_Server.StartWatching(); }
    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override { m_Server.StopWatching(); }

private:
    GuardedServer& m_Server;
};

GuardedServer::GuardedServer()
{
    new_task_queue = [this] { return new Connections(*this); };
    set_payload_max_length(0);
    set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        if (t_Connection != nullptr)
            t_Connection->StopRequestTime();
        return HandlerResponse::Unhandled;
    });
    set_post_routing_handler([](const httplib::Request&, httplib::Response&) {
        if (t_Connection != nullptr)
            t_Connection->StartRequestTime();
    });
}

GuardedServer::~GuardedServer()
{
    StopWatching();
}

void GuardedServer::StartWatching()
{
    StopWatching();
    if (pipe2(m_Wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("Cannot make the watcher's wake-up pipe");
    m_Stopping = false;
    m_Workers = std::make_unique<httplib::ThreadPool>(kWorkers);
    m_Watcher = std::thread([this] { Watch(); });
}

void GuardedServer::StopWatching()
{
    if (!m_Watcher.joinable())
        return;
    m_Stopping = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_Wake[1], &wake, 1);
    m_Watcher.join();
    // Workers may still hand connections back while they finish; those are closed below.
    m_Workers->shutdown();
    m_Workers.reset();
    std::vector<std::unique_ptr<Connection>> left;
    {
        const std::lock_guard lock(m_HandOverLock);
        left.swap(m_HandedOver);
    }
    for (std::unique_ptr<Connection>& connection : left)
        Close(std::move(connection), Ending::Cut);
    close(m_Wake[0]);
    close(m_Wake[1]);
    m_Wake[0] = m_Wake[1] = -1;
}

bool GuardedServer::process_and_close_socket(socket_t socket)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    std::string client;
    int port = 0;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        AddressOf(address, client, port);
    if (m_Stopping || !Admit(client))
    {
        shutdown(socket, SHUT_RDWR);
        close(socket);
        return false;
    }
    // What one connection may hold queued, and so what one address may have on its way at once.
    const int sendBuffer = static_cast<int>(kSendBufferBytes);
    setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof(sendBuffer));
    HandOver(std::make_unique<Connection>(socket, std::move(client)));
    return true;
}

void GuardedServer::HandOver(std::unique_ptr<Connection> connection)
{
    connection->scan = HeadScan();
    connection->lastByte = Clock::now();
    {
        const std::lock_guard lock(m_HandOverLock);
        m_HandedOver.push_back(std::move(connection));
    }
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_Wake[1], &wake, 1);
}

void GuardedServer::Watch()
{
    std::vector<std::unique_ptr<Connection>> watched;
    std::vector<pollfd> polls;
    std::vector<std::unique_ptr<Connection>> arrived;
    while (!m_Stopping)
    {
        {
            const std::lock_guard lock(m_HandOverLock);
            arrived.swap(m_HandedOver);
        }
        Clock::time_point now = Clock::now();
        // What arrives may hold a whole head already, the next one of a client that sent several at once.
        for (std::unique_ptr<Connection>& connection : arrived)
        {
            const Next next = Advance(*connection, 0, now);
            if (next == Next::Wait)
                watched.push_back(std::move(connection));
            else if (next == Next::Serve)
                m_Workers->enqueue([this, taken = connection.release()] { Serve(std::unique_ptr<Connection>(taken)); });
            else
                Close(std::move(connection), next == Next::Cut ? Ending::Cut : Ending::Orderly);
        }
        arrived.clear();

        polls.assign(1, pollfd{m_Wake[0], POLLIN, 0});
        Clock::time_point wakeAt = now + std::chrono::seconds(1);
        for (const std::unique_ptr<Connection>& connection : watched)
        {
            const bool writing = !connection->refusal.empty() && !connection->draining && !connection->flushing;
            polls.push_back(pollfd{connection->clientDone ? -1 : connection->Socket(),
                                   static_cast<short>(writing ? POLLOUT : POLLIN), 0});
            wakeAt = std::min(wakeAt, connection->Expiry());
            // No event says that the client has taken what was queued: it is looked at often.
            if (connection->flushing)
                wakeAt = std::min(wakeAt, now + kFlushLook);
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - now);
        const int ready = poll(polls.data(), polls.size(), static_cast<int>(std::max<std::int64_t>(wait.count(), 0)));
        if (ready < 0 && errno != EINTR)
            break;
        if ((polls[0].revents & POLLIN) != 0)
        {
            char drained[64];
            while (read(m_Wake[0], drained, sizeof(drained)) > 0)
            {
            }
        }
        now = Clock::now();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < watched.size(); ++i)
        {
            std::unique_ptr<Connection>& connection = watched[i];
            const Next next = Advance(*connection, polls[i + 1].revents, now);
            if (next == Next::Wait)
                watched[kept++] = std::move(connection);
            else if (next == Next::Serve)
                m_Workers->enqueue([this, taken = connection.release()] { Serve(std::unique_ptr<Connection>(taken)); });
            else
                Close(std::move(connection), next == Next::Cut ? Ending::Cut : Ending::Orderly);
        }
        watched.resize(kept);
    }
    for (std::unique_ptr<Connection>& connection : watched)
        Close(std::move(connection), Ending::Cut);
}

void GuardedServer::Serve(std::unique_ptr<Connection> connection)
{
    DeadlineStream& stream = connection->stream;
    t_Connection = &stream;
    bool closed = false;
    // A client's "close" is a token among others in its Connection header, which the library reads as one text.
    const bool last = connection->requestsLeft == 1 || connection->scan.Closes();
    const bool served = process_request(stream, last, closed, nullptr);
    t_Connection = nullptr;
    if (!served || closed || last || stream.IsClosing() || --connection->requestsLeft == 0 || m_Stopping)
        return Close(std::move(connection), stream.WasCutOff() ? Ending::Cut : Ending::Orderly);
    stream.EndRequest();
    HandOver(std::move(connection));
}

void GuardedServer::Close(std::unique_ptr<Connection> connection, Ending ending)
{
    const int socket = connection->Socket();
    if (QueuedBytes(socket) > 0)
    {
        // A reply still on its way is waited for (the connection still counts for its address), for a while.
        if (ending == Ending::Orderly && !connection->flushing && !m_Stopping)
        {
            shutdown(socket, SHUT_WR);
            connection->flushing = true;
            connection->flushEnd = Clock::now() + kByteTime;
            return HandOver(std::move(connection));
        }
        // Cut off: the kernel drops what is queued and resets the connection, rather than keep the bytes for a
        // client that does not read them long after the server let the connection go.
        const linger drop{1, 0};
        setsockopt(socket, SOL_SOCKET, SO_LINGER, &drop, sizeof(drop));
        Leave(connection->client);
        close(socket);
        return;
    }
    Leave(connection->client);
    shutdown(socket, SHUT_RDWR);
    close(socket);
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
