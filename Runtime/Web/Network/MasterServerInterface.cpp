/*
 * Keeps a game in contact with a master server over two peers: host-list queries go through the
 * interface's own m_Peer, while the row that announces a running game goes through the peer of the
 * running host. Both share m_Address. Connecting is asynchronous: a request that finds no
 * connection stores its arguments in members, sets its pending flag and returns, and HandlePacket
 * resumes it once the connection is accepted. OnAfterUpdate drives this regularly, sending due row
 * updates, shutting down an idle m_Peer and passing received packets on. Outcomes are broadcast to
 * game objects as messages with an integer code, and query results stay in m_HostList.
 */
#include "Web/Network/MasterServerInterface.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/SendMessage.h"
#include "Platform/RealtimeClock.h"
#include "Web/Network/NetworkManagerServices.h"
#include "Web/Network/PacketStream.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kConnectAttempts = 12;
constexpr int kConnectIntervalMs = 500;
constexpr std::size_t kAddressSlot = 16;
// Bounds the address cell of a registered row to 10 slots of 16 bytes, 160 bytes in all.
constexpr std::size_t kMaximumAddresses = 10;
// These three codes are the first byte of a packet and share one switch with the PacketID values
// in HandlePacket, so they must stay distinct from those handled there.
constexpr std::uint8_t kIdentifierPacket = 200;
constexpr std::uint8_t kRedirectPacket = 201;
constexpr std::uint8_t kMessagePacket = 202;
// The column of each value of a host-list row, in the master server's table.
enum HostColumn : std::size_t
{
    // Columns 4 to 11 run in the same order as kRowColumns, shifted by four: the port is entry 6
    // there and column 10 here. The host's guid, column 12, is read from the table but is not
    // among the cells that BuildRow fills.
    kNatColumn = 4,
    kNameColumn = 5,
    kPlayersColumn = 6,
    kLimitColumn = 7,
    kPasswordColumn = 8,
    kAddressColumn = 9,
    kPortColumn = 10,
    kCommentColumn = 11,
    kGuidColumn = 12,
};
// The order is tied to the values array in BuildRow, which pairs the two by index, and to SendRow,
// whose log line takes the player count and limit from cells 2 and 3.
constexpr std::array<const char*, 8> kRowColumns = {
    "NAT", "Game name", "Connected players", "Player limit", "Password protected", "IP address", "Port", "Comment"};

// For a failed connection the value is either the packet ID that reported it or a negative number
// for a failure found on this side: -2 when m_Peer cannot start, -3 when a query cannot begin
// connecting, -5 when a registration cannot.
void Broadcast(const MessageDefinition& message, int value)
{
    SendMessageToAllActiveGameObjects(message, MessageArgument::FromInt(value));
}

std::string DefaultMasterServerHost()
{
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    const char* host = std::getenv("VELTO_MASTER_SERVER");
    return host != nullptr ? host : "";
}

// Gives 0 for a cell that is not a number and for a number that an int32 cannot hold, since
// converting such a double would be undefined. The range test is negated so that NaN, which fails
// both comparisons, also gives 0. Fractions are cut toward zero: 3.9 becomes 3.
std::int32_t CellInt(const TableCell& cell)
{
    const double value = cell.type == CellType::Number ? cell.number : 0.0;
    if (!(value >= -2147483648.0 && value <= 2147483647.0))
        return 0;
    return static_cast<std::int32_t>(value);
}

std::string CellText(const TableCell& cell)
{
    return cell.type == CellType::Text ? cell.text : std::string();
}

// Tests the length first, so a row shorter than the table's columns counts as having no value
// there. ReadHostList relies on this before it indexes the cells.
bool HasValue(const TableRow& row, std::size_t column)
{
    return column < row.cells.size() && !row.cells[column].isEmpty;
}
} // namespace

// Collects the IPv4 addresses of interfaces that are up, leaving out 127.0.0.1. The limit counts
// the addresses kept, not the interfaces looked at. Gives an empty list when the system call
// fails.
std::vector<std::string> GetInternalIPv4Addresses(std::size_t limit)
{
    std::vector<std::string> addresses;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
    {
        std::perror("Error getting interface addresses");
        return addresses;
    }
    for (const ifaddrs* entry = interfaces; entry != nullptr && addresses.size() < limit; entry = entry->ifa_next)
    {
        // An interface without an address has a null ifa_addr, so that is tested before the family
        // is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        char text[kAddressSlot] = {};
        if (inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof(text)) ==
            nullptr)
        {
            std::printf("%s: inet_ntop failed!\n", entry->ifa_name);
            continue;
        }
        if (std::strcmp(text, "127.0.0.1") != 0)
            addresses.emplace_back(text);
    }
    // The list is allocated by getifaddrs and must be released here; the texts were copied, so the
    // result does not depend on it.
    freeifaddrs(interfaces);
    return addresses;
}

MasterServerInterface::MasterServerInterface(MemoryLabel label)
    : GlobalGameManager(label), m_Peer(std::make_unique<NetworkPeer>())
{
}

// Closes the master server connection on the host's peer only if a row was sent over it. That peer
// belongs to the host and keeps running, whereas m_Peer is shut down whole.
MasterServerInterface::~MasterServerInterface()
{
    if (NetworkManagerServices* host = GetNetworkManagerServices();
        host != nullptr && m_RegistrationClient != nullptr && m_Registered && host->GetPeer() != nullptr)
        host->GetPeer()->CloseConnection(m_Address, true);
    m_Peer->Shutdown(0);
}

// Without a host the level is 0, so the messages conditioned on a level of at least 0 are still
// logged and the more talkative ones are not.
int MasterServerInterface::DebugLevel() const
{
    const NetworkManagerServices* host = GetNetworkManagerServices();
    return host != nullptr ? host->GetDebugLevel() : 0;
}

// Resolves once and keeps the result until Reset zeroes the ip again. Only the ip is written, so
// the port already in m_Address stays.
void MasterServerInterface::ResolveAddress()
{
    if (!m_Address.IsZero())
        return;
    if (const std::optional<std::uint32_t> ip = ResolveHostIPv4(DefaultMasterServerHost()))
    {
        m_Address.ip = *ip;
        return;
    }
    LogError("Cannot resolve master server address, you must be connected to the internet before using it or set the "
             "address to something accessible to you.");
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Stamped before the checks, so even a call that is dropped or refused puts off the idle
    // shutdown in OnAfterUpdate by another 20 seconds.
    m_LastQueryTime = GetRealtimeSinceStartup();
    // While a connection is being made for an earlier query, a new one is dropped together with
    // its game type; the earlier type is the one asked for.
    if (m_QueryPending)
        return;
    if (gameType.empty())
    {
        LogError("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    ResolveAddress();
    // With the connection up, the query goes out at once and its answer arrives later as
    // kTableQueryResult. Otherwise the code below only starts connecting.
    if (m_Peer->IsActive() && m_Peer->IsConnected(m_Address))
    {
        m_QueryClient.QueryTable(m_GameType, "", {}, {}, m_Address);
        return;
    }

    if (!m_Peer->IsActive())
    {
        if (!m_Peer->Startup(1, 0, 30, -99999))
        {
            Broadcast(Messages::kOnFailedToConnectToMasterServer, -2);
            return;
        }
        m_QueryClient.Attach(m_Peer.get());
    }
    if (!m_Peer->Connect(m_Address, "", kConnectAttempts, kConnectIntervalMs))
    {
        if (m_Peer->GetConnectionCount() < m_Peer->GetMaximumConnections())
        {
            LogError("Internal error while attempting to connect to master server.");
            Broadcast(Messages::kOnFailedToConnectToMasterServer, -3);
        }
        else
        {
            LogError("Internal error while connecting to master server. Too many connected peers.");
        }
        return;
    }
    // Makes HandlePacket call this method again with m_GameType when the connection is accepted.
    m_QueryPending = true;
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    // Calls less than two seconds after the last row was sent are dropped without a message. With
    // a row sent at 10.0, a call at 11.5 does nothing and one at 12.0 goes through.
    if (m_RegistrationPending || GetRealtimeSinceStartup() - m_LastUpdateTime < 2.0)
        return;
    StartRegistration(gameType, gameName, comment);
}

// Checks the arguments, stores them and sends the row if the host is already connected to the
// master server. Each refusal is broadcast as a master server event: 0 for an empty game type, 1
// for an empty name, 2 when no server is running. The members are overwritten only after all three
// checks, so a refused call leaves the earlier registration's data in place.
void MasterServerInterface::StartRegistration(const std::string& gameType, const std::string& gameName,
                                              const std::string& comment)
{
    NetworkManagerServices* host = GetNetworkManagerServices();
    if (gameType.empty())
    {
        LogError("Empty game type given during host registration, aborting");
        Broadcast(Messages::kOnMasterServerEvent, 0);
        return;
    }
    if (gameName.empty())
    {
        LogError("Empty game name given during host registration, aborting");
        Broadcast(Messages::kOnMasterServerEvent, 1);
        return;
    }
    if (host == nullptr || !host->IsServer() || host->GetPeer() == nullptr)
    {
        LogError("It's not possible to register a host until it is running.");
        Broadcast(Messages::kOnMasterServerEvent, 2);
        return;
    }
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    if (m_RegistrationClient == nullptr)
        m_RegistrationClient = std::make_unique<TableClient>();
    // Attached on each registration, so that the client uses the peer the host has now.
    m_RegistrationClient->Attach(host->GetPeer());
    if (!ConnectThroughHost())
        return;
    // A host that is not registered, as after a lost connection or a redirect, sends its row even when it is the
    // one last sent.
    if (BuildRow() || !m_Registered)
        SendRow(true);
}

// True only when the host's peer is already connected to the master server. False covers both a
// failure and an attempt still under way; in the second case m_RegistrationPending is set, and
// HandlePacket runs StartRegistration on acceptance, so callers simply give up for now.
bool MasterServerInterface::ConnectThroughHost()
{
    NetworkManagerServices* host = GetNetworkManagerServices();
    if (host == nullptr || host->GetPeer() == nullptr)
        return false;
    NetworkPeer& peer = *host->GetPeer();
    ResolveAddress();
    if (peer.IsActive() && peer.IsConnected(m_Address))
        return true;
    // An attempt is already under way; a second Connect to the same address is not started.
    if (m_RegistrationPending)
        return false;
    if (!peer.Connect(m_Address, "", kConnectAttempts, kConnectIntervalMs))
    {
        LogError("Internal error while attempting to connect to master server\n");
        Broadcast(Messages::kOnFailedToConnectToMasterServer, -5);
        return false;
    }
    if (DebugLevel() > 0)
        LogInfo(Format("Attempting to connect to master server at %s:%d", m_Address.ToString(false).c_str(),
                       m_Address.port));
    m_RegistrationPending = true;
    return false;
}

// Gathers the host's current state and compares it with m_RowCells, the row last built. It returns
// true only if something differs, and by then the new values are already stored. A caller that
// gets true must therefore send the row, as the next call with the same state returns false.
bool MasterServerInterface::BuildRow()
{
    NetworkManagerServices* host = GetNetworkManagerServices();
    if (host == nullptr || host->GetPeer() == nullptr)
        return false;
    // A host that is not a dedicated server counts as a player itself. With 3 connections out of 8
    // allowed, it reports 4 of 9, and a dedicated server reports 3 of 8.
    const int self = m_DedicatedServer ? 0 : 1;
    const std::vector<std::string> addresses = GetInternalIPv4Addresses(kMaximumAddresses);
    if (addresses.empty())
        LogError("Could not retrieve internal IP address. Host registration failed.");
    std::vector<std::uint8_t> slots(addresses.size() * kAddressSlot, 0);
    for (std::size_t i = 0; i < addresses.size(); ++i)
        std::memcpy(slots.data() + i * kAddressSlot, addresses[i].data(),
                    std::min(addresses[i].size(), kAddressSlot - 1));

    const std::array<TableCell, 8> values = {
        TableCell::FromNumber(host->GetUseNat() ? 1 : 0),
        TableCell::FromText(m_GameName),
        TableCell::FromNumber(host->GetConnectionCount() + self),
        TableCell::FromNumber(host->GetMaxConnections() + self),
        TableCell::FromNumber(host->GetPeer()->HasIncomingPassword() ? 1 : 0),
        TableCell::FromBytes(std::move(slots)),
        TableCell::FromNumber(host->GetServerPort()),
        TableCell::FromText(m_Comment),
    };
    bool changed = false;
    for (std::size_t i = 0; i < values.size(); ++i)
        changed = changed || !(m_RowCells[i].value == values[i]) || m_RowCells[i].column != kRowColumns[i];
    if (!changed)
        return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        m_RowCells[i] = {values[i], kRowColumns[i]};
    return true;
}

// Sends the cells that BuildRow stored, so that must have run before. A registration passes no row
// ID; an update passes the identifier the master server gave, if one has arrived.
void MasterServerInterface::SendRow(bool registration)
{
    if (m_RegistrationClient == nullptr)
        return;
    std::vector<NamedCell> cells;
    for (const RowCell& cell : m_RowCells)
        cells.push_back({cell.column, cell.value});
    // Both RegisterHost's two-second guard and the update interval in OnAfterUpdate count from
    // here.
    m_LastUpdateTime = GetRealtimeSinceStartup();
    const std::optional<std::uint32_t> rowID =
        registration || m_HostIdentifier == -1 ? std::nullopt : std::optional<std::uint32_t>(m_HostIdentifier);
    m_RegistrationClient->UpdateRow(m_GameType, "", rowID, cells, m_Address);
    if (registration)
    {
        NetworkManagerServices* host = GetNetworkManagerServices();
        if (DebugLevel() > 1 && host != nullptr)
            LogInfo(
                Format("Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, "
                       "%d, %s, \"%s\"",
                       host->GetUseNat() ? "" : "non-", m_GameName.c_str(), CellInt(m_RowCells[2].value),
                       CellInt(m_RowCells[3].value),
                       host->GetPeer()->HasIncomingPassword() ? "password protected" : "not password protected",
                       m_Comment.c_str()));
    }
    else if (DebugLevel() > 0)
    {
        LogInfo(m_HostIdentifier == -1
                    ? std::string("Sent new host update to master server")
                    : Format("Sent host update to master server with identifier %d", m_HostIdentifier));
    }
    // Set as soon as the row is handed to the client, without waiting for the identifier that the
    // master server sends back.
    m_Registered = true;
}

// If the connection is down, this only starts connecting, and the row then goes out through
// StartRegistration. An unchanged row sends nothing and leaves m_LastUpdateTime alone, so once the
// interval has passed the row is compared at every update until it differs.
void MasterServerInterface::SendHostUpdate()
{
    if (ConnectThroughHost() && BuildRow())
        SendRow(false);
}

void MasterServerInterface::OnAfterUpdate()
{
    if (m_Peer == nullptr)
        return;
    const double now = GetRealtimeSinceStartup();
    // A rate of zero or less turns the periodic updates off. With the rate of 10 that Reset sets
    // and a row sent at 100.0, the next is due after 110.0.
    if (m_UpdateRate > 0 && m_Registered && now - m_LastUpdateTime > m_UpdateRate && m_GameName.size() >= 2 &&
        !m_RegistrationPending)
        SendHostUpdate();

    if (!m_Peer->IsActive())
        return;
    // m_Peer is kept open for 20 seconds after the last query, so that repeated queries reuse its
    // connection. QueryHostList starts it again when needed.
    if (!m_Registered && !m_RegistrationPending && !m_QueryPending && now - m_LastQueryTime > 20.0)
    {
        m_Peer->Shutdown(50, 0, 3);
        return;
    }
    while (std::optional<NetworkPacket> packet = m_Peer->Receive())
        HandlePacket(*packet);
}

// Acts on one packet by its first byte. Empty packets are turned away at the start, which the
// cases below, ReadHostList and Redirect rely on: they read from the second byte with a length of
// size - 1, which would wrap around for an empty packet.
void MasterServerInterface::HandlePacket(const NetworkPacket& packet)
{
    // Only the master server is heeded.
    if (packet.data.empty() || !(packet.sender == m_Address))
        return;
    const std::string sender = packet.sender.ToString();
    NetworkManagerServices* host = GetNetworkManagerServices();
    const bool isServer = host != nullptr && host->IsServer();
    switch (packet.data[0])
    {
    case PacketID::kConnectionAccepted:
        if (DebugLevel() > 0)
            LogInfo(Format("Connected to master server at %s", sender.c_str()));
        if (m_RegistrationPending)
        {
            m_RegistrationPending = false;
            const std::string type = m_GameType;
            const std::string name = m_GameName;
            const std::string comment = m_Comment;
            // Not through RegisterHost, whose guard against calls in quick succession would drop the registration
            // that waited for this connection.
            StartRegistration(type, name, comment);
        }
        if (m_QueryPending)
        {
            // Cleared before the call, because QueryHostList returns at once while a query is
            // pending.
            m_QueryPending = false;
            QueryHostList(m_GameType);
        }
        break;
    case PacketID::kConnectionAttemptFailed:
        LogError(Format("Failed to connect to master server at %s", sender.c_str()));
        Broadcast(Messages::kOnFailedToConnectToMasterServer, PacketID::kConnectionAttemptFailed);
        // Clearing the pending flags lets a later query or registration start a new attempt; left
        // set, they would block it.
        m_RegistrationPending = m_QueryPending = m_Registered = false;
        break;
    case PacketID::kAlreadyConnected:
        if (DebugLevel() >= 0)
            LogError("Already connected to the master server, the server probably hasn't cleaned up because of an "
                     "abrupt disconnection.");
        Broadcast(Messages::kOnFailedToConnectToMasterServer, PacketID::kAlreadyConnected);
        m_QueryPending = false;
        break;
    case PacketID::kDisconnected:
        if (DebugLevel() > 0)
            LogInfo("Disconnected from master server");
        Broadcast(Messages::kOnDisconnectedFromMasterServer, PacketID::kDisconnected);
        m_QueryPending = false;
        break;
    case PacketID::kConnectionLost:
        if (isServer)
        {
            if (DebugLevel() > 0)
                LogInfo("Lost connection to master server, reconnecting and resending host info");
            // The flags must be cleared before SendHostUpdate: a pending registration would keep
            // ConnectThroughHost from reconnecting, and with m_Registered still set an unchanged
            // row would not be sent again after the reconnect.
            m_RegistrationPending = m_QueryPending = m_Registered = false;
            SendHostUpdate();
        }
        else
        {
            LogError("Connection with master server lost");
            Broadcast(Messages::kOnDisconnectedFromMasterServer, PacketID::kConnectionLost);
            m_QueryPending = false;
        }
        break;
    case PacketID::kBanned:
        LogError("Temporarily banned from the master server");
        Broadcast(Messages::kOnFailedToConnectToMasterServer, PacketID::kBanned);
        break;
    case PacketID::kTableQueryResult:
        ReadHostList(packet);
        break;
    case PacketID::kTableUnknown:
        LogError("Unkown game type");
        break;
    case PacketID::kTableWrongPassword:
        LogError("Incorrect master server password");
        break;
    case kIdentifierPacket: {
        PacketReader reader({packet.data.data() + 1, packet.data.size() - 1});
        std::uint32_t identifier = 0;
        // The packet must hold exactly one 32-bit number after its type byte; a shorter or longer
        // one is ignored.
        if (!reader.ReadU32(identifier) || reader.GetRemaining() != 0)
            break;
        if (DebugLevel() > 0)
            LogInfo(Format("Received identifier %u from master server", identifier));
        Broadcast(Messages::kOnMasterServerEvent, 3);
        // An identifier above 2147483647 is stored as a negative number and SendRow's cast turns
        // it back: 3000000000 is kept as -1294967296. The value -1 is taken to mean that there is
        // no identifier.
        m_HostIdentifier = static_cast<std::int32_t>(identifier);
        break;
    }
    case kRedirectPacket:
        Redirect(packet);
        break;
    case kMessagePacket: {
        PacketReader reader({packet.data.data() + 1, packet.data.size() - 1});
        std::vector<std::uint8_t> text;
        if (!reader.ReadByteString(text, NetworkPeer::kLargestPacket) || reader.GetRemaining() != 0)
            break;
        // The text is formatted as a C string, so a zero byte inside it ends what is logged.
        if (!text.empty())
            LogInfo(Format("Message from master server: %s", std::string(text.begin(), text.end()).c_str()));
        break;
    }
    default:
        if (DebugLevel() >= 0)
            LogError(Format("Unknown message from master server (%s) %d", sender.c_str(), packet.data[0]));
        break;
    }
}

// Splits an address cell into its 16-byte slots and stops at the first empty or unterminated one,
// dropping what follows. A length that is not a multiple of 16 sets malformed and gives no
// addresses: 32 bytes are two slots, while 40 leave a remainder of 8. An empty cell gives no
// addresses without being malformed.
std::vector<std::string> MasterServerInterface::ReadAddressSlots(const std::vector<std::uint8_t>& cell, bool& malformed)
{
    std::vector<std::string> addresses;
    malformed = cell.size() % kAddressSlot != 0;
    if (malformed)
        return addresses;
    for (std::size_t at = 0; at < cell.size(); at += kAddressSlot)
    {
        const char* slot = reinterpret_cast<const char*>(cell.data() + at);
        // A slot holds at most 15 characters and their end; one with no end is not an address.
        const std::size_t length = strnlen(slot, kAddressSlot);
        if (length == 0 || length == kAddressSlot)
            break;
        addresses.emplace_back(slot, length);
    }
    return addresses;
}

void MasterServerInterface::ReadHostList(const NetworkPacket& packet)
{
    if (DebugLevel() > 0)
        LogInfo("Incoming host list query response from master server.");
    const std::optional<Table> table = TableClient::ReadTable({packet.data.data() + 1, packet.data.size() - 1});
    if (!table.has_value())
    {
        LogError("Received malformed data in the host list from the master server\n");
        return;
    }
    // Cleared only once the table has been read, so a malformed reply leaves the previous list in
    // place.
    m_HostList.clear();
    for (const TableRow& row : table->rows)
    {
        // A row needs a name, a port, a guid and a non-empty byte cell of addresses; one without
        // them is skipped and the rest are still read. The other columns fall back to 0, false or
        // empty text.
        if (!HasValue(row, kNameColumn) || !HasValue(row, kAddressColumn) || !HasValue(row, kPortColumn) ||
            !HasValue(row, kGuidColumn) || row.cells[kAddressColumn].type != CellType::Bytes ||
            row.cells[kAddressColumn].bytes.empty())
        {
            LogError("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.useNat = HasValue(row, kNatColumn) ? CellInt(row.cells[kNatColumn]) : 0;
        // The type comes from the last request made here, not from the row.
        host.gameType = m_GameType;
        host.gameName = CellText(row.cells[kNameColumn]);
        host.connectedPlayers = HasValue(row, kPlayersColumn) ? CellInt(row.cells[kPlayersColumn]) : 0;
        host.playerLimit = HasValue(row, kLimitColumn) ? CellInt(row.cells[kLimitColumn]) : 0;
        host.passwordProtected = HasValue(row, kPasswordColumn) && CellInt(row.cells[kPasswordColumn]) != 0;
        host.port = CellInt(row.cells[kPortColumn]);
        host.comment = HasValue(row, kCommentColumn) ? CellText(row.cells[kCommentColumn]) : std::string();
        host.guid = CellText(row.cells[kGuidColumn]);
        bool malformed = false;
        host.ip = ReadAddressSlots(row.cells[kAddressColumn].bytes, malformed);
        // The host stays in the list with no addresses.
        if (malformed)
            LogError(Format("Malformed data inside IP information packet. Size was %f",
                            static_cast<double>(row.cells[kAddressColumn].bytes.size())));
        m_HostList.push_back(std::move(host));
    }
    // Sent once per table, after the list is complete, so that a receiver can read it at once; an
    // empty table is announced too.
    Broadcast(Messages::kOnMasterServerEvent, 4);
}

// Moves to another master server and facilitator. Nothing changes unless both addresses can be
// read, nothing follows them, and the master server's address is usable. A running server then
// reconnects and registers again, while others repeat their last query at the new address.
void MasterServerInterface::Redirect(const NetworkPacket& packet)
{
    PacketReader reader({packet.data.data() + 1, packet.data.size() - 1});
    NetworkAddress masterServer;
    NetworkAddress facilitator;
    if (!reader.ReadAddress(masterServer) || !reader.ReadAddress(facilitator) || reader.GetRemaining() != 0 ||
        masterServer.IsZero() || masterServer.IsUnassigned() || masterServer.port == 0)
        return;
    NetworkManagerServices* host = GetNetworkManagerServices();
    const NetworkAddress old = m_Address;
    if (host != nullptr)
    {
        if (!host->ChangeFacilitatorAddress(facilitator))
            LogError("Internal problem connecting to new facilitator address");
        host->SetMasterServerAddress(old);
    }
    // From here on HandlePacket ignores packets from the old server, since it compares the sender
    // with this address.
    m_Address = masterServer;
    // Without this, the calls below would stop at their pending checks, and an unchanged row would
    // not be registered with the new server.
    m_RegistrationPending = m_QueryPending = m_Registered = false;
    if (host != nullptr && host->IsServer())
    {
        if (host->GetPeer() != nullptr)
            host->GetPeer()->CloseConnection(old, true);
        LogInfo(Format("Redirecting master server host updates to %s", m_Address.ToString().c_str()));
        LogInfo(Format("Changing facilitator location to %s", facilitator.ToString().c_str()));
        SendHostUpdate();
        return;
    }
    LogInfo(Format("Redirecting master server host list queries to %s", m_Address.ToString().c_str()));
    LogInfo(Format("Changing facilitator location to %s", facilitator.ToString().c_str()));
    // The peer is shut down and the client detached first, so that QueryHostList starts the peer
    // afresh and attaches the client to it again.
    m_Peer->Shutdown(200);
    m_QueryClient.Attach(nullptr);
    QueryHostList(m_GameType);
}

void MasterServerInterface::OnQuitRequested()
{
    Reset();
}

void MasterServerInterface::Reset()
{
    m_Peer->Shutdown(100, 0, 3);
    m_HostList.clear();
    // A zero ip makes ResolveAddress look the default host up again at the next use, which also
    // undoes a redirect.
    m_Address = {0, kDefaultPort};
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_RegistrationPending = m_QueryPending = m_Registered = false;
    m_HostIdentifier = -1;
    m_UpdateRate = 10;
    m_DedicatedServer = false;
    // With the stored cells gone, the next BuildRow finds a difference and reports the row as
    // changed.
    m_RowCells = {};
}
