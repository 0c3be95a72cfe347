// The network peer: a UDP socket with its own thread that keeps connections to other peers and hands what arrives to
// the main thread as packets. A packet's first byte is its kind: the peer makes the connection packets itself (see
// PacketID), everything else is what the other side sent. Datagrams that are not of this protocol, that are too short
// or too long, or that come from a peer with no connection are dropped. The peer's calls are for one thread; its
// own thread only shares the queues, under a lock.
#pragma once

#include "Web/Network/NetworkAddress.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace PacketID
{
inline constexpr std::uint8_t kConnectionAccepted = 14;
inline constexpr std::uint8_t kConnectionAttemptFailed = 15;
inline constexpr std::uint8_t kAlreadyConnected = 16;
inline constexpr std::uint8_t kNoFreeIncomingConnections = 18;
inline constexpr std::uint8_t kDisconnected = 19;
inline constexpr std::uint8_t kConnectionLost = 20;
inline constexpr std::uint8_t kBanned = 22;
// The first kind of the packets that peers send each other.
inline constexpr std::uint8_t kFirstUserPacket = 70;
} // namespace PacketID

struct NetworkPacket
{
    NetworkAddress sender;
    std::vector<std::uint8_t> data;
};

class NetworkPeer
{
public:
    // The largest packet a peer sends or takes.
    static constexpr std::size_t kLargestPacket = 60000;

    NetworkPeer() = default;
    ~NetworkPeer();
    NetworkPeer(const NetworkPeer&) = delete;
    NetworkPeer& operator=(const NetworkPeer&) = delete;

    // Opens the socket on `port` (0: any) for at most `maxConnections` connections, out and in, and starts the
    // thread, which looks at the socket every `updateIntervalMs`. False when the socket cannot be opened.
    bool Startup(int maxConnections, std::uint16_t port, int updateIntervalMs, int threadPriority);
    // Says goodbye to every connected peer, waits up to `waitMs` for that to leave, and closes the socket.
    void Shutdown(int waitMs, int channel = 0, int priority = 3);
    bool IsActive() const { return m_Socket >= 0; }

    // Starts connecting: `attempts` requests `intervalMs` apart, until one is accepted (kConnectionAccepted) or all
    // go unanswered (kConnectionAttemptFailed). False, with nothing sent, when the peer is not active, the address is
    // zero or unassigned, or every connection is taken.
    bool Connect(const NetworkAddress& address, const std::string& password, int attempts, int intervalMs);
    bool IsConnected(const NetworkAddress& address) const;
    void CloseConnection(const NetworkAddress& address, bool sayGoodbye);
    int GetConnectionCount() const;
    int GetMaximumConnections() const { return m_MaxConnections; }
    // How many peers may connect to this one; 0 (the default) accepts none.
    void SetMaximumIncomingConnections(int count) { m_MaxIncoming = count; }
    void SetIncomingPassword(const std::string& password);
    bool HasIncomingPassword() const;
    std::uint16_t GetLocalPort() const { return m_LocalPort; }
    // A connection that hears nothing for this long is lost; pings go out every quarter of it.
    void SetTimeout(std::chrono::milliseconds timeout) { m_TimeoutMs = timeout.count(); }

    // To a connected peer only; false otherwise or when the packet is empty or too long.
    bool Send(std::span<const std::uint8_t> packet, const NetworkAddress& address);
    std::optional<NetworkPacket> Receive();

private:
    struct Connection
    {
        bool established = false;
        bool outgoing = false;
        int attemptsLeft = 0;
        std::chrono::milliseconds interval{0};
        std::chrono::steady_clock::time_point nextAttempt;
        std::chrono::steady_clock::time_point lastHeard;
        std::chrono::steady_clock::time_point lastPing;
        std::string password;
    };

    void Run();
    void Step();
    void HandleDatagram(const NetworkAddress& from, std::span<const std::uint8_t> datagram);
    void SendKind(const NetworkAddress& to, std::uint8_t kind, std::span<const std::uint8_t> body = {});
    void Deliver(const NetworkAddress& sender, std::vector<std::uint8_t> data);
    int CountConnections() const;

    int m_Socket = -1;
    std::uint16_t m_LocalPort = 0;
    int m_MaxConnections = 0;
    std::atomic<int> m_MaxIncoming{0};
    std::chrono::milliseconds m_Interval{30};
    std::atomic<std::int64_t> m_TimeoutMs{10000};
    std::thread m_Thread;
    std::atomic<bool> m_Stopping{false};

    mutable std::mutex m_Lock;
    std::map<std::pair<std::uint32_t, std::uint16_t>, Connection> m_Connections;
    std::deque<NetworkPacket> m_Received;
    std::string m_IncomingPassword;
};
