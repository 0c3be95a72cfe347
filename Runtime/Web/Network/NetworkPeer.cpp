/*
 * Runs a small connection protocol over one UDP socket. Startup opens the socket and starts a
 * thread that loops through Step, which drains the socket into HandleDatagram and then walks the
 * connection table to repeat requests, drop silent peers and send pings. Connect only adds a table
 * entry; the request itself leaves from the thread. Data that comes in and the connection events
 * made here wait in m_Received until the caller takes them with Receive. Both threads share the
 * table, the queue and the incoming password under m_Lock.
 */
#include "Web/Network/NetworkPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace
{
// Every datagram of the protocol starts with these two bytes and a kind.
constexpr std::array<std::uint8_t, 2> kMagic = {'V', 'N'};
// The two magic bytes and the kind; the body follows, so a 10-byte body makes a 13-byte datagram.
constexpr std::size_t kHeader = 3;

enum Kind : std::uint8_t
{
    kRequest = 1,
    kAccept = 2,
    kAlreadyConnected = 3,
    kBanned = 4,
    kFull = 5,
    kGoodbye = 6,
    kPing = 7,
    kPong = 8,
    kData = 9,
    kWrongPassword = 10,
};

using Clock = std::chrono::steady_clock;

// The port is part of the key, so two peers behind one IP address are separate connections.
std::pair<std::uint32_t, std::uint16_t> Key(const NetworkAddress& address)
{
    return {address.ip, address.port};
}

sockaddr_in ToSocketAddress(const NetworkAddress& address)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = htonl(address.ip);
    socketAddress.sin_port = htons(address.port);
    return socketAddress;
}
} // namespace

NetworkPeer::~NetworkPeer()
{
    // Destroying a std::thread that is still joinable ends the program, so the thread has to be
    // joined first.
    Shutdown(0);
}

bool NetworkPeer::Startup(int maxConnections, std::uint16_t port, int updateIntervalMs, int /*threadPriority*/)
{
    if (IsActive() || maxConnections < 1)
        return false;
    // Non-blocking, because Step reads until recvfrom fails; a blocking socket would hold the
    // thread there.
    const int socketHandle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socketHandle < 0)
        return false;
    // Address 0 binds every local interface. getsockname then overwrites `local` with the real
    // port, which matters when `port` is 0 and the system picks one.
    sockaddr_in local = ToSocketAddress({0, port});
    socklen_t length = sizeof(local);
    if (bind(socketHandle, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 ||
        getsockname(socketHandle, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    {
        close(socketHandle);
        return false;
    }
    m_LocalPort = ntohs(local.sin_port);
    m_MaxConnections = maxConnections;
    // An interval of 0 would make poll return at once and the thread spin; a negative one would
    // make it wait without end.
    m_Interval = std::chrono::milliseconds(std::clamp(updateIntervalMs, 1, 1000));
    m_Socket = socketHandle;
    m_Stopping = false;
    // Started last, since Run reads the socket, the interval and the stop flag set above.
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void NetworkPeer::Shutdown(int /*waitMs*/, int /*channel*/, int /*priority*/)
{
    if (!IsActive())
        return;
    // The thread is joined before m_Lock is taken: Step needs that lock to finish, so joining
    // while holding it would deadlock. The join may have to wait for the current poll to run out.
    m_Stopping = true;
    if (m_Thread.joinable())
        m_Thread.join();
    {
        std::lock_guard lock(m_Lock);
        for (const auto& [key, connection] : m_Connections)
        {
            if (connection.established)
                SendKind({key.first, key.second}, kGoodbye);
        }
        m_Connections.clear();
        // Packets that Receive has not yet taken are discarded too.
        m_Received.clear();
    }
    close(m_Socket);
    m_Socket = -1;
    m_LocalPort = 0;
}

bool NetworkPeer::Connect(const NetworkAddress& address, const std::string& password, int attempts, int intervalMs)
{
    if (!IsActive() || address.IsZero() || address.IsUnassigned() || address.port == 0 || attempts < 1)
        return false;
    std::lock_guard lock(m_Lock);
    // A second Connect to the same address is refused, whether the first is still pending or
    // established. Pending entries count towards the maximum as well.
    if (m_Connections.contains(Key(address)) || CountConnections() >= m_MaxConnections)
        return false;
    Connection& connection = m_Connections[Key(address)];
    connection.outgoing = true;
    connection.attemptsLeft = attempts;
    connection.interval = std::chrono::milliseconds(std::max(1, intervalMs));
    // Due at once, so the first request leaves in the thread's next step. With 3 attempts 500 ms
    // apart, requests go out at about 0, 500 and 1000 ms, and the failure is delivered at about
    // 1500 ms.
    connection.nextAttempt = Clock::now();
    connection.password = password;
    return true;
}

bool NetworkPeer::IsConnected(const NetworkAddress& address) const
{
    std::lock_guard lock(m_Lock);
    const auto found = m_Connections.find(Key(address));
    return found != m_Connections.end() && found->second.established;
}

// Also cancels a pending attempt, without a goodbye. The caller gets no event for it, and packets
// already queued from this address stay in m_Received.
void NetworkPeer::CloseConnection(const NetworkAddress& address, bool sayGoodbye)
{
    std::lock_guard lock(m_Lock);
    const auto found = m_Connections.find(Key(address));
    if (found == m_Connections.end())
        return;
    if (sayGoodbye && found->second.established)
        SendKind(address, kGoodbye);
    m_Connections.erase(found);
}

int NetworkPeer::GetConnectionCount() const
{
    std::lock_guard lock(m_Lock);
    return static_cast<int>(std::count_if(m_Connections.begin(), m_Connections.end(),
                                          [](const auto& entry) { return entry.second.established; }));
}

void NetworkPeer::SetIncomingPassword(const std::string& password)
{
    std::lock_guard lock(m_Lock);
    m_IncomingPassword = password;
}

bool NetworkPeer::HasIncomingPassword() const
{
    std::lock_guard lock(m_Lock);
    return !m_IncomingPassword.empty();
}

bool NetworkPeer::Send(std::span<const std::uint8_t> packet, const NetworkAddress& address)
{
    // True says only that the peer was connected and the datagram was tried; data is neither
    // acknowledged nor sent again.
    if (!IsActive() || packet.empty() || packet.size() > kLargestPacket)
        return false;
    std::lock_guard lock(m_Lock);
    const auto found = m_Connections.find(Key(address));
    if (found == m_Connections.end() || !found->second.established)
        return false;
    SendKind(address, kData, packet);
    return true;
}

std::optional<NetworkPacket> NetworkPeer::Receive()
{
    std::lock_guard lock(m_Lock);
    if (m_Received.empty())
        return std::nullopt;
    NetworkPacket packet = std::move(m_Received.front());
    m_Received.pop_front();
    return packet;
}

void NetworkPeer::Run()
{
    while (!m_Stopping)
    {
        pollfd waiting{m_Socket, POLLIN, 0};
        // Wakes early when a datagram arrives, otherwise after the interval, so the timers in Step
        // run without any traffic.
        poll(&waiting, 1, static_cast<int>(m_Interval.count()));
        Step();
    }
}

void NetworkPeer::Step()
{
    // One byte more than the longest datagram allowed. recvfrom cuts off what does not fit, so an
    // oversized datagram shows up as 60004 bytes and fails the size check in HandleDatagram
    // instead of passing as a shortened one of 60003.
    std::vector<std::uint8_t> buffer(kLargestPacket + kHeader + 1);
    for (;;)
    {
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t received =
            recvfrom(m_Socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        // An empty socket ends the loop; any other error ends it too, until the next step.
        if (received < 0)
            break;
        if (length != sizeof(from) || from.sin_family != AF_INET)
            continue;
        HandleDatagram({ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)},
                       {buffer.data(), static_cast<std::size_t>(received)});
    }

    // Taken only after the loop, because HandleDatagram locks m_Lock itself and the mutex is not
    // recursive.
    std::lock_guard lock(m_Lock);
    const Clock::time_point now = Clock::now();
    const std::chrono::milliseconds timeout(m_TimeoutMs.load());
    for (auto entry = m_Connections.begin(); entry != m_Connections.end();)
    {
        const NetworkAddress address{entry->first.first, entry->first.second};
        Connection& connection = entry->second;
        if (!connection.established)
        {
            if (now >= connection.nextAttempt && connection.attemptsLeft > 0)
            {
                const std::vector<std::uint8_t> body(connection.password.begin(), connection.password.end());
                SendKind(address, kRequest, body);
                --connection.attemptsLeft;
                connection.nextAttempt = now + connection.interval;
            }
            else if (now >= connection.nextAttempt)
            {
                // The last request has had its full interval to be answered. erase returns the
                // next entry, so `continue` has to skip the increment below.
                entry = m_Connections.erase(entry);
                Deliver(address, {PacketID::kConnectionAttemptFailed});
                continue;
            }
        }
        else if (now - connection.lastHeard > timeout)
        {
            entry = m_Connections.erase(entry);
            Deliver(address, {PacketID::kConnectionLost});
            continue;
        }
        else if (now - connection.lastPing > timeout / 4)
        {
            // The ping draws a pong, which renews lastHeard on an otherwise quiet connection. With
            // the default timeout of 10000 ms a ping goes out about every 2500 ms, so one lost
            // ping does not lose the connection.
            SendKind(address, kPing);
            connection.lastPing = now;
        }
        ++entry;
    }
}

void NetworkPeer::HandleDatagram(const NetworkAddress& from, std::span<const std::uint8_t> datagram)
{
    if (datagram.size() < kHeader || datagram.size() > kLargestPacket + kHeader || datagram[0] != kMagic[0] ||
        datagram[1] != kMagic[1])
        return;
    const std::uint8_t kind = datagram[2];
    const std::span<const std::uint8_t> body = datagram.subspan(kHeader);

    std::lock_guard lock(m_Lock);
    const auto found = m_Connections.find(Key(from));
    const bool known = found != m_Connections.end();
    const bool established = known && found->second.established;
    const bool pending = known && !found->second.established;
    // Any datagram of the protocol is a sign of life, even a kind the switch ignores, which is why
    // kPong needs no case.
    if (established)
        found->second.lastHeard = Clock::now();

    switch (kind)
    {
    case kRequest: {
        // The other side repeats its request when the accept got lost, so it is answered again
        // without a second entry.
        if (established && !found->second.outgoing)
        {
            SendKind(from, kAccept);
            break;
        }
        // What remains here is an outgoing entry: a request from a peer that this side has itself
        // called goes unanswered.
        if (known)
            break;
        // Incoming connections have their own limit and also share the overall one with the
        // outgoing ones. With m_MaxIncoming at 0 every new request is refused as full, before its
        // password is looked at.
        const int incoming = static_cast<int>(std::count_if(m_Connections.begin(), m_Connections.end(),
                                                            [](const auto& entry) { return !entry.second.outgoing; }));
        if (incoming >= m_MaxIncoming || CountConnections() >= m_MaxConnections)
        {
            SendKind(from, kFull);
            break;
        }
        if (std::string(body.begin(), body.end()) != m_IncomingPassword)
        {
            SendKind(from, kWrongPassword);
            break;
        }
        // The new entry keeps `outgoing` false, which marks it as incoming. No event is queued for
        // it: the caller sees the peer in GetConnectionCount or by its first data.
        Connection& connection = m_Connections[Key(from)];
        connection.established = true;
        connection.lastHeard = connection.lastPing = Clock::now();
        SendKind(from, kAccept);
        break;
    }
    case kAccept:
        // Only a pending entry can be accepted, so a repeated accept gives no second event and an
        // unrequested one makes no connection.
        if (pending)
        {
            found->second.established = true;
            found->second.lastHeard = found->second.lastPing = Clock::now();
            Deliver(from, {PacketID::kConnectionAccepted});
        }
        break;
    case kAlreadyConnected:
    case kBanned:
    case kFull:
    case kWrongPassword:
        if (pending)
        {
            // A refusal ends the attempt at once, however many requests were left. A wrong
            // password has no id of its own and arrives as kConnectionAttemptFailed.
            m_Connections.erase(found);
            const std::uint8_t id = kind == kAlreadyConnected ? PacketID::kAlreadyConnected
                                    : kind == kBanned         ? PacketID::kBanned
                                    : kind == kFull           ? PacketID::kNoFreeIncomingConnections
                                                              : PacketID::kConnectionAttemptFailed;
            Deliver(from, {id});
        }
        break;
    case kGoodbye:
        if (established)
        {
            m_Connections.erase(found);
            Deliver(from, {PacketID::kDisconnected});
        }
        break;
    case kPing:
        if (established)
            SendKind(from, kPong);
        break;
    case kData:
        // An empty body is dropped, so a delivered packet has at least the first byte that tells
        // its kind.
        if (established && !body.empty())
            Deliver(from, {body.begin(), body.end()});
        break;
    default:
        break;
    }
}

void NetworkPeer::SendKind(const NetworkAddress& to, std::uint8_t kind, std::span<const std::uint8_t> body)
{
    std::vector<std::uint8_t> datagram(kMagic.begin(), kMagic.end());
    datagram.push_back(kind);
    datagram.insert(datagram.end(), body.begin(), body.end());
    const sockaddr_in address = ToSocketAddress(to);
    sendto(m_Socket, datagram.data(), datagram.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address),
           sizeof(address));
}

// The caller must hold m_Lock, since Receive takes from the same queue on another thread.
void NetworkPeer::Deliver(const NetworkAddress& sender, std::vector<std::uint8_t> data)
{
    m_Received.push_back({sender, std::move(data)});
}

// Counts pending connections too, unlike GetConnectionCount. The caller must hold m_Lock.
int NetworkPeer::CountConnections() const
{
    return static_cast<int>(m_Connections.size());
}
