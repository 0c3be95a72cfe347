// Registers a running game host on a master server and asks the master server for the hosts of a game type. Hosts
// are rows of a table named after the game type. Scripts hear of what happens by messages sent to every active game
// object. The host side stands on the game's network manager (NetworkManagerServices). A master server is known by
// its address, or by the host name of the setting VELTO_MASTER_SERVER, empty by default: with none, nothing is sent.
// Main thread only.
#pragma once

#include "Objects/Managers/GlobalGameManager.h"
#include "Web/Network/NetworkPeer.h"
#include "Web/Network/TableClient.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HostData
{
    std::int32_t useNat = 0;
    std::string gameType;
    std::string gameName;
    std::int32_t connectedPlayers = 0;
    std::int32_t playerLimit = 0;
    std::vector<std::string> ip;
    std::int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

class MasterServerInterface final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(MasterServerInterface, GlobalGameManager)

public:
    static constexpr std::uint16_t kDefaultPort = 23466;

    explicit MasterServerInterface(MemoryLabel label);

    void QueryHostList(const std::string& gameType);
    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    // Every packet that came in since the last frame, and the automatic host updates.
    void OnAfterUpdate() override;
    // The reset at the player's shutdown.
    void OnQuitRequested() override;
    // A packet that came from the master server: those of the own peer, taken each frame, and those of the host's
    // peer, which its network manager hands on. Packets from anywhere else are dropped.
    void HandlePacket(const NetworkPacket& packet);

    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }
    const NetworkAddress& GetMasterServerAddress() const { return m_Address; }
    void SetMasterServerAddress(const NetworkAddress& address) { m_Address = address; }
    int GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    std::int32_t GetHostIdentifier() const { return m_HostIdentifier; }
    bool IsRegistered() const { return m_Registered; }
    NetworkPeer& GetPeer() { return *m_Peer; }

    // The table's text of a cell that holds up to 16 addresses of 16 bytes each.
    static std::vector<std::string> ReadAddressSlots(const std::vector<std::uint8_t>& cell, bool& malformed);

protected:
    ~MasterServerInterface() override;

private:
    struct RowCell
    {
        TableCell value;
        std::string column;
    };

    void StartRegistration(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void ResolveAddress();
    bool ConnectThroughHost();
    bool BuildRow();
    void SendRow(bool registration);
    void ReadHostList(const NetworkPacket& packet);
    void Redirect(const NetworkPacket& packet);
    void Reset();
    int DebugLevel() const;

    TableClient m_QueryClient;
    std::unique_ptr<NetworkPeer> m_Peer;
    std::unique_ptr<TableClient> m_RegistrationClient;
    bool m_RegistrationPending = false;
    bool m_QueryPending = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    std::int32_t m_HostIdentifier = -1;
    bool m_Registered = false;
    double m_LastUpdateTime = -1e9;
    NetworkAddress m_Address{0, kDefaultPort};
    int m_UpdateRate = 10;
    std::array<RowCell, 8> m_RowCells;
    bool m_DedicatedServer = false;
    double m_LastQueryTime = -1e9;
};

// The internal IPv4 addresses of the interfaces that are up, as texts of at most 15 characters, without
// "127.0.0.1": at most `limit`.
std::vector<std::string> GetInternalIPv4Addresses(std::size_t limit);
