#pragma once

// A SQLite database file opened in write-ahead mode, with prepared statements whose values are always bound, never
// written into the text. A transaction either commits whole or leaves the file as it was, also when the process is
// killed in the middle. One thread at a time: the caller serialises all use of one Database.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class DatabaseError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Statement final
{
public:
    Statement(sqlite3* database, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Values bind to the placeholders ?1, ?2 ... in order of the calls.
    Statement& Bind(std::int64_t value);
    Statement& Bind(double value);
    Statement& Bind(std::string_view text);

    // Runs to the next row; false when there is none.
    bool Step();
    // Runs a statement that yields no row.
    void Run();

    std::int64_t Integer(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;

private:
    sqlite3* m_Database;
    sqlite3_stmt* m_Statement = nullptr;
    int m_NextIndex = 1;
};

class Database final
{
public:
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement Prepare(std::string_view sql) { return Statement(m_Handle, sql); }
    void Execute(const std::string& sql);
    std::int64_t LastInsertId() const;

    // The first column of the first row, when there is a row.
    template <class... Values>
    std::optional<std::int64_t> QueryInteger(std::string_view sql, const Values&... values)
    {
        Statement statement = Prepare(sql);
        (statement.Bind(values), ...);
        if (!statement.Step())
            return std::nullopt;
        return statement.Integer(0);
    }

    template <class... Values>
    void Run(std::string_view sql, const Values&... values)
    {
        Statement statement = Prepare(sql);
        (statement.Bind(values), ...);
        statement.Run();
    }

private:
    sqlite3* m_Handle = nullptr;
};

// Begins at once for writing; rolls back unless committed.
class Transaction final
{
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& m_Database;
    bool m_Open = true;
};
