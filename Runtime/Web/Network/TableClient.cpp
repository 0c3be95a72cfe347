/*
 * Builds the packets that ask a table server for rows or send it one, and turns whole tables to
 * and from bytes. Both requests begin with their kind byte, the table's name and the password, and
 * leave through the attached peer. The table bytes have no kind byte in front. Fields carry no
 * tags, so a reader must take them in exactly the order and widths in which the writer put them.
 */
#include "Web/Network/TableClient.h"

#include "Web/Network/PacketStream.h"

namespace
{
// A presence byte, 1 or 0, goes before the value, so an empty cell costs one byte and stays
// distinct from a zero or an empty text. The type is left to the caller: a table sends it once per
// column, an update once per cell.
void WriteCell(PacketWriter& writer, const TableCell& cell)
{
    writer.WriteU8(cell.isEmpty ? 0 : 1);
    if (cell.isEmpty)
        return;
    switch (cell.type)
    {
    case CellType::Number:
        writer.WriteDouble(cell.number);
        break;
    case CellType::Text:
        writer.WriteText(cell.text);
        break;
    case CellType::Bytes:
        writer.WriteByteString(cell.bytes);
        break;
    }
}

// The type comes from the column, as the cell's own bytes hold only presence and value. An empty
// cell still gets its column's type.
bool ReadCell(PacketReader& reader, CellType type, TableCell& cell)
{
    std::uint8_t present = 0;
    if (!reader.ReadU8(present) || present > 1)
        return false;
    cell.type = type;
    cell.isEmpty = present == 0;
    if (cell.isEmpty)
        return true;
    switch (type)
    {
    case CellType::Number:
        return reader.ReadDouble(cell.number);
    case CellType::Text:
        return reader.ReadText(cell.text);
    case CellType::Bytes:
        return reader.ReadByteString(cell.bytes, NetworkPeer::kLargestPacket);
    }
    return false;
}
} // namespace

bool TableClient::QueryTable(const std::string& table, const std::string& password,
                             std::span<const std::string> columns, std::span<const std::uint32_t> rowIDs,
                             const NetworkAddress& server) const
{
    if (m_Peer == nullptr)
        return false;
    PacketWriter writer;
    writer.WriteU8(PacketID::kTableQuery);
    writer.WriteText(table);
    writer.WriteText(password);
    writer.WriteU16(static_cast<std::uint16_t>(columns.size()));
    for (const std::string& column : columns)
        writer.WriteText(column);
    // No filters.
    writer.WriteU16(0);
    writer.WriteU16(static_cast<std::uint16_t>(rowIDs.size()));
    for (const std::uint32_t rowID : rowIDs)
        writer.WriteU32(rowID);
    return m_Peer->Send(writer.GetBytes(), server);
}

bool TableClient::UpdateRow(const std::string& table, const std::string& password, std::optional<std::uint32_t> rowID,
                            std::span<const NamedCell> cells, const NetworkAddress& server) const
{
    if (m_Peer == nullptr)
        return false;
    PacketWriter writer;
    writer.WriteU8(PacketID::kTableUpdateRow);
    writer.WriteText(table);
    writer.WriteText(password);
    // The flag tells row 0 from no row: row 0 goes out as 1 then 0, a missing identifier as 0 then
    // 0. The identifier's four bytes are there either way.
    writer.WriteU8(rowID.has_value() ? 1 : 0);
    writer.WriteU32(rowID.value_or(0));
    writer.WriteU16(static_cast<std::uint16_t>(cells.size()));
    for (const NamedCell& named : cells)
    {
        writer.WriteText(named.column);
        writer.WriteU8(static_cast<std::uint8_t>(named.cell.type));
        WriteCell(writer, named.cell);
    }
    return m_Peer->Send(writer.GetBytes(), server);
}

std::optional<Table> TableClient::ReadTable(std::span<const std::uint8_t> bytes)
{
    PacketReader reader(bytes);
    Table table;
    std::uint16_t columnCount = 0;
    if (!reader.ReadText(table.name) || !reader.ReadU16(columnCount) || columnCount > kMaximumColumns)
        return std::nullopt;
    table.columns.resize(columnCount);
    for (TableColumn& column : table.columns)
    {
        std::uint8_t type = 0;
        // The range is checked before the cast, so that the switch in ReadCell meets only the
        // named types.
        if (!reader.ReadText(column.name) || !reader.ReadU8(type) || type > static_cast<std::uint8_t>(CellType::Bytes))
            return std::nullopt;
        column.type = static_cast<CellType>(type);
    }
    // With 3 columns, 1000 rows need at least 7000 bytes; when fewer remain, the table is refused
    // before its rows are allocated.
    std::uint32_t rowCount = 0;
    // Each row takes its identifier and at least a byte a cell.
    if (!reader.ReadU32(rowCount) || rowCount > kMaximumRows ||
        std::size_t{rowCount} * (4 + columnCount) > reader.GetRemaining())
        return std::nullopt;
    table.rows.resize(rowCount);
    for (TableRow& row : table.rows)
    {
        if (!reader.ReadU32(row.rowID))
            return std::nullopt;
        row.cells.resize(columnCount);
        for (std::size_t i = 0; i < columnCount; ++i)
        {
            if (!ReadCell(reader, table.columns[i].type, row.cells[i]))
                return std::nullopt;
        }
    }
    if (reader.HasFailed() || reader.GetRemaining() != 0)
        return std::nullopt;
    return table;
}

// Rows carry neither a cell count nor types: each must hold one cell per column, of that column's
// type, or ReadTable would misread the bytes that follow.
std::vector<std::uint8_t> TableClient::WriteTable(const Table& table)
{
    PacketWriter writer;
    writer.WriteText(table.name);
    writer.WriteU16(static_cast<std::uint16_t>(table.columns.size()));
    for (const TableColumn& column : table.columns)
    {
        writer.WriteText(column.name);
        writer.WriteU8(static_cast<std::uint8_t>(column.type));
    }
    writer.WriteU32(static_cast<std::uint32_t>(table.rows.size()));
    for (const TableRow& row : table.rows)
    {
        writer.WriteU32(row.rowID);
        for (const TableCell& cell : row.cells)
            WriteCell(writer, cell);
    }
    return writer.TakeBytes();
}
