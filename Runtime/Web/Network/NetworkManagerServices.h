// What the master-server client needs of the game's network manager: the host's own peer and what it serves. The
// player has no network manager; a host that has one installs it here, and null (the default) means none runs.
#pragma once

#include "Web/Network/NetworkAddress.h"

#include <string>

class NetworkPeer;

class NetworkManagerServices
{
public:
    virtual ~NetworkManagerServices() = default;

    // Above 0: informational lines; above 1: the registration summary too.
    virtual int GetDebugLevel() const = 0;
    virtual bool IsServer() const = 0;
    virtual NetworkPeer* GetPeer() = 0;
    virtual int GetConnectionCount() const = 0;
    virtual int GetMaxConnections() const = 0;
    virtual bool GetUseNat() const = 0;
    virtual int GetServerPort() const = 0;
    virtual void SetMasterServerAddress(const NetworkAddress& address) = 0;
    // Closes the connection to the old facilitator and connects to the new one; false when that cannot start.
    virtual bool ChangeFacilitatorAddress(const NetworkAddress& address) = 0;
};

NetworkManagerServices* GetNetworkManagerServices();
void SetNetworkManagerServices(NetworkManagerServices* services);
