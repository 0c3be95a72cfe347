// The client of a table server: it asks a server over a network peer for the rows of a named table and sends rows to
// it, and reads the tables that come back. A cell holds a number, a text or raw bytes, or nothing.
#pragma once

#include "Web/Network/NetworkPeer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace PacketID
{
inline constexpr std::uint8_t kTableQuery = 74;
inline constexpr std::uint8_t kTableUpdateRow = 75;
inline constexpr std::uint8_t kTableQueryResult = 78;
inline constexpr std::uint8_t kTableUnknown = 79;
inline constexpr std::uint8_t kTableWrongPassword = 80;
} // namespace PacketID

enum class CellType : std::uint8_t
{
    Number = 0,
    Text = 1,
    Bytes = 2,
};

struct TableCell
{
    CellType type = CellType::Number;
    bool isEmpty = true;
    double number = 0.0;
    std::string text;
    std::vector<std::uint8_t> bytes;

    static TableCell FromNumber(double value) { return {CellType::Number, false, value, {}, {}}; }
    static TableCell FromText(std::string value) { return {CellType::Text, false, 0.0, std::move(value), {}}; }
    static TableCell FromBytes(std::vector<std::uint8_t> value)
    {
        return {CellType::Bytes, false, 0.0, {}, std::move(value)};
    }
    bool operator==(const TableCell&) const = default;
};

struct TableColumn
{
    std::string name;
    CellType type = CellType::Number;
};

struct TableRow
{
    std::uint32_t rowID = 0;
    std::vector<TableCell> cells; // one per column
};

struct Table
{
    std::string name;
    std::vector<TableColumn> columns;
    std::vector<TableRow> rows;
};

// A cell of a row to send, with the column it goes in.
struct NamedCell
{
    std::string column;
    TableCell cell;
};

class TableClient
{
public:
    // The limits of a table read from a packet.
    static constexpr std::size_t kMaximumColumns = 64;
    static constexpr std::size_t kMaximumRows = 4096;

    void Attach(NetworkPeer* peer) { m_Peer = peer; }
    NetworkPeer* GetPeer() const { return m_Peer; }

    // False when no peer is attached or it has no connection to `server`.
    bool QueryTable(const std::string& table, const std::string& password, std::span<const std::string> columns,
                    std::span<const std::uint32_t> rowIDs, const NetworkAddress& server) const;
    bool UpdateRow(const std::string& table, const std::string& password, std::optional<std::uint32_t> rowID,
                   std::span<const NamedCell> cells, const NetworkAddress& server) const;

    // The table in a query result's bytes after its kind; nothing when they are not one table, whole.
    static std::optional<Table> ReadTable(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> WriteTable(const Table& table);

private:
    NetworkPeer* m_Peer = nullptr;
};
