/*
 * Holds the one installed pointer without owning it; installing another replaces it.
 */
#include "Web/Network/NetworkManagerServices.h"

namespace
{
NetworkManagerServices* s_Services = nullptr;
}

NetworkManagerServices* GetNetworkManagerServices()
{
    return s_Services;
}

void SetNetworkManagerServices(NetworkManagerServices* services)
{
    s_Services = services;
}
