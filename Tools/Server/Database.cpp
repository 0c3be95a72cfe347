#include "Tools/Server/Database.h"

#include <sqlite3.h>

namespace
{
void Check(sqlite3* database, int result, std::string_view what)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(database));
}
} // namespace

Statement::Statement(sqlite3* database, std::string_view sql) : m_Database(database)
{
    Check(database, sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &m_Statement, nullptr),
          "Preparing a statement");
}

Statement::~Statement()
{
    sqlite3_finalize(m_Statement);
}

Statement& Statement::Bind(std::int64_t value)
{
    Check(m_Database, sqlite3_bind_int64(m_Statement, m_NextIndex++, value), "Binding a value");
    return *this;
}

Statement& Statement::Bind(double value)
{
    Check(m_Database, sqlite3_bind_double(m_Statement, m_NextIndex++, value), "Binding a value");
    return *this;
}

Statement& Statement::Bind(std::string_view text)
{
    Check(m_Database,
          sqlite3_bind_text(m_Statement, m_NextIndex++, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
          "Binding a value");
    return *this;
}

bool Statement::Step()
{
    const int result = sqlite3_step(m_Statement);
    Check(m_Database, result, "Running a statement");
    return result == SQLITE_ROW;
}

void Statement::Run()
{
    while (Step())
    {
    }
}

std::int64_t Statement::Integer(int column) const
{
    return sqlite3_column_int64(m_Statement, column);
}

double Statement::Real(int column) const
{
    return sqlite3_column_double(m_Statement, column);
}

std::string Statement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Statement, column));
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_Statement, column)))
                           : std::string();
}

Database::Database(const std::filesystem::path& file)
{
    const int result = sqlite3_open_v2(file.c_str(), &m_Handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK)
    {
        const std::string message = m_Handle != nullptr ? sqlite3_errmsg(m_Handle) : "out of memory";
        sqlite3_close(m_Handle);
        throw DatabaseError("Opening " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(m_Handle, 5000);
    try
    {
        // Write-ahead logging with full syncs: a commit that returned is on the disk, one that was cut off is not
        // there. The first statement is where a damaged file shows.
        Execute("PRAGMA journal_mode = WAL");
        Execute("PRAGMA synchronous = FULL");
        Execute("PRAGMA foreign_keys = ON");
    }
    catch (const DatabaseError& error)
    {
        sqlite3_close(m_Handle);
        throw DatabaseError("Opening " + file.string() + ": " + error.what());
    }
}

Database::~Database()
{
    sqlite3_close(m_Handle);
}

void Database::Execute(const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_Handle, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
    {
        const std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

std::int64_t Database::LastInsertId() const
{
    return sqlite3_last_insert_rowid(m_Handle);
}

Transaction::Transaction(Database& database) : m_Database(database)
{
    m_Database.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (m_Open)
    {
        try
        {
            m_Database.Execute("ROLLBACK");
        }
        catch (const DatabaseError&)
        {
            // A failed statement may have ended the transaction already.
        }
    }
}

void Transaction::Commit()
{
    m_Database.Execute("COMMIT");
    m_Open = false;
}
