// Hands the master-server client a packet from its master server. Whatever the bytes, nothing may be read past the
// packet's end, and a host list holds only rows that had the values a host needs.
#include "Objects/Lifetime/Creation.h"
#include "Objects/ObjectClass.h"
#include "Objects/ObjectModel.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Web/Network/MasterServerInterface.h"

namespace
{
MasterServerInterface& GetClient()
{
    static MasterServerInterface* client = [] {
        InitializeObjectModel([] { RegisterObjectClass<MasterServerInterface>(); });
        return CreateObject<MasterServerInterface>();
    }();
    return *client;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MasterServerInterface& client = GetClient();
    const NetworkAddress server{0x7F000001, 23466};
    client.SetMasterServerAddress(server);
    client.HandlePacket({server, {data, data + size}});
    for (const HostData& host : client.GetHostList())
    {
        if (host.gameName.empty() && host.ip.empty())
            FailFuzzCheck("A host without a name or an address was listed");
        for (const std::string& ip : host.ip)
        {
            if (ip.empty() || ip.size() > 15)
                FailFuzzCheck("An address slot read past its 16 bytes");
        }
    }
    client.ClearHostList();
    if (size > 0)
        TableClient::ReadTable({data + 1, size - 1});
    return 0;
}
