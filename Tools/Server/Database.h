#pragma once

// A SQLite database file opened in write-ahead mode, with prepared statements whose values are always bound, never
// written into the text. A transaction either commits whole or leaves the file as it was, also when the process is
// killed in the middle. One thread at a time: the caller serialises all use of one Database.
//
// The file is checked whole when it is opened; a damaged one is not used. Once SQLite finds damage later on, the
// file is written no more: every transaction is refused, and nothing of the journal goes into it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class DatabaseError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Database;

class Statement final
{
public:
    Statement(Database& database, std::string_view sql);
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
    Database& m_Database;
    sqlite3_stmt* m_Statement = nullptr;
    int m_NextIndex = 1;
};

class Database final
{
public:
    // Opens a file that is there, or a database in memory (":memory:"). `checkBeforeWriting` runs after the check of
    // the whole file and before anything may write to it; what it throws refuses the file. A refused file is left as
    // it was, with no journal files beside it that opening it made.
    explicit Database(const std::filesystem::path& file,
                      const std::function<void(Database&)>& checkBeforeWriting = nullptr);
    // Makes a new database at `file`, which must not be there, filled by `fill` in one transaction. It is made whole
    // in a file beside and renamed into place, so that a failure leaves nothing behind.
    static void Create(const std::filesystem::path& file, const std::function<void(Database&)>& fill);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement Prepare(std::string_view sql) { return Statement(*this, sql); }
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

    // Throws unless `result` is a success; a result that reports damage stops all writing first.
    void Check(int result, std::string_view what);
    bool IsDamaged() const { return m_Damaged; }
    sqlite3* Handle() const { return m_Handle; }

    // Each table's columns, by table name: for every column its name, type, whether it may be null, its default and
    // its place in the primary key. SQLite's own tables are left out.
    std::map<std::string, std::vector<std::string>> TableColumns();

private:
    struct NewFile
    {
    };
    Database(const std::filesystem::path& file, NewFile);
    void CheckWhole();

    std::filesystem::path m_File;
    sqlite3* m_Handle = nullptr;
    bool m_Damaged = false;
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
