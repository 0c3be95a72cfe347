// Hands the master-server client a packet from its master server. Whatever the bytes, nothing may be read past the
// packet's end, and a host list holds exactly the rows of a host-list answer that had the values a host needs: a name
// (its text may be empty), a non-empty address cell (one of a size that is no multiple of a slot gives no addresses),
// a port and the further text.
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

bool Holds(const TableRow& row, std::size_t column)
{
    return column < row.cells.size() && !row.cells[column].isEmpty;
}

// The rows of a host-list answer that make hosts, in their order.
std::vector<const TableRow*> HostRows(const std::optional<Table>& table)
{
    std::vector<const TableRow*> rows;
    if (!table.has_value())
        return rows;
    for (const TableRow& row : table->rows)
    {
        if (Holds(row, 5) && Holds(row, 9) && Holds(row, 10) && Holds(row, 12) &&
            row.cells[9].type == CellType::Bytes && !row.cells[9].bytes.empty())
            rows.push_back(&row);
    }
    return rows;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MasterServerInterface& client = GetClient();
    const NetworkAddress server{0x7F000001, 23466};
    client.SetMasterServerAddress(server);
    client.HandlePacket({server, {data, data + size}});
    std::optional<Table> table;
    if (size > 0)
        table = TableClient::ReadTable({data + 1, size - 1});
    const std::vector<const TableRow*> rows =
        size > 0 && data[0] == PacketID::kTableQueryResult ? HostRows(table) : std::vector<const TableRow*>();
    const std::vector<HostData>& hosts = client.GetHostList();
    if (hosts.size() != rows.size())
        FailFuzzCheck("The host list does not hold exactly the rows that had a host's values");
    for (std::size_t index = 0; index < hosts.size() && index < rows.size(); ++index)
    {
        const TableCell& name = rows[index]->cells[5];
        if (hosts[index].gameName != (name.type == CellType::Text ? name.text : std::string()))
            FailFuzzCheck("A host's name is not its row's");
        const std::size_t cellSize = rows[index]->cells[9].bytes.size();
        if (hosts[index].ip.size() > cellSize / 16 || (cellSize % 16 != 0 && !hosts[index].ip.empty()))
            FailFuzzCheck("A host has addresses its address cell did not hold");
        for (const std::string& ip : hosts[index].ip)
        {
            if (ip.empty() || ip.size() > 15)
                FailFuzzCheck("An address slot read past its 16 bytes");
        }
    }
    client.ClearHostList();
    return 0;
}
