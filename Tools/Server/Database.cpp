#include "Tools/Server/Database.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace fs = std::filesystem;

namespace
{
// SQLite's own default: the journal is copied into the file once it holds this many pages.
constexpr int kPagesBetweenCheckpoints = 1000;
constexpr int kBusyMilliseconds = 5000;
constexpr const char* kInMemory = ":memory:";

// The journal files of write-ahead mode beside a database, and whether each was there before it was opened.
struct JournalFiles
{
    explicit JournalFiles(const fs::path& file) : log(file.string() + "-wal"), index(file.string() + "-shm")
    {
        std::error_code error;
        hadLog = fs::exists(fs::symlink_status(log, error));
        hadIndex = fs::exists(fs::symlink_status(index, error));
    }

    // Removes what opening made: a log that holds nothing, and the index, which SQLite makes anew from a log.
    void RemoveMade() const
    {
        std::error_code error;
        if (!hadLog && fs::is_regular_file(log, error) && fs::file_size(log, error) == 0)
            fs::remove(log, error);
        if (!hadIndex)
            fs::remove(index, error);
    }

    fs::path log;
    fs::path index;
    bool hadLog = false;
    bool hadIndex = false;
};

// Stops with the path when something other than a file (or a link) is where a file of the store belongs.
void RefuseInTheWay(const fs::path& path, const std::string& doing)
{
    std::error_code error;
    const fs::file_type type = fs::symlink_status(path, error).type();
    if (type == fs::file_type::directory)
        throw DatabaseError(doing + ": " + path.string() + " is a folder, where the server keeps a file: move it away");
    if (type != fs::file_type::not_found && type != fs::file_type::regular && type != fs::file_type::symlink &&
        type != fs::file_type::none)
        throw DatabaseError(doing + ": " + path.string() + " is no file, where the server keeps a file: move it away");
}

// So that a file renamed into the folder stays there after a power cut.
void SyncFolder(const fs::path& folder)
{
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || fsync(descriptor) != 0)
    {
        const int why = errno;
        if (descriptor >= 0)
            close(descriptor);
        throw DatabaseError("Syncing the folder " + folder.string() + ": " + std::strerror(why));
    }
    close(descriptor);
}
} // namespace

Statement::Statement(Database& database, std::string_view sql) : m_Database(database)
{
    database.Check(
        sqlite3_prepare_v2(database.Handle(), sql.data(), static_cast<int>(sql.size()), &m_Statement, nullptr),
        "Preparing a statement");
}

Statement::~Statement()
{
    sqlite3_finalize(m_Statement);
}

Statement& Statement::Bind(std::int64_t value)
{
    m_Database.Check(sqlite3_bind_int64(m_Statement, m_NextIndex++, value), "Binding a value");
    return *this;
}

Statement& Statement::Bind(double value)
{
    m_Database.Check(sqlite3_bind_double(m_Statement, m_NextIndex++, value), "Binding a value");
    return *this;
}

Statement& Statement::Bind(std::string_view text)
{
    m_Database.Check(
        sqlite3_bind_text(m_Statement, m_NextIndex++, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
        "Binding a value");
    return *this;
}

bool Statement::Step()
{
    if (m_Database.IsDamaged() && sqlite3_stmt_readonly(m_Statement) == 0)
        throw DatabaseError("The player database is damaged; nothing is written to it.");
    const int result = sqlite3_step(m_Statement);
    m_Database.Check(result, "Running a statement");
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

Database::Database(const std::filesystem::path& file, const std::function<void(Database&)>& checkBeforeWriting)
    : m_File(file)
{
    const bool inMemory = file == kInMemory;
    // Only a missing file makes a new store (Create): one that is there but holds nothing was cut, and starting it
    // afresh would lose every player.
    std::error_code sizeError;
    if (std::filesystem::is_regular_file(file, sizeError) && std::filesystem::file_size(file, sizeError) == 0)
        throw DatabaseError("Opening " + file.string() + ": the file is damaged: it is empty");
    if (!inMemory)
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            RefuseInTheWay(file.string() + suffix, "Opening " + file.string());
    }
    const JournalFiles journal(file);
    const int flags = SQLITE_OPEN_READWRITE | (inMemory ? SQLITE_OPEN_CREATE : 0);
    const int result = sqlite3_open_v2(file.c_str(), &m_Handle, flags, nullptr);
    if (result != SQLITE_OK)
    {
        const std::string message = m_Handle != nullptr ? sqlite3_errmsg(m_Handle) : "out of memory";
        sqlite3_close(m_Handle);
        throw DatabaseError("Opening " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(m_Handle, kBusyMilliseconds);
    // Until the whole file is found sound, nothing of a journal is copied into it, not even on closing.
    sqlite3_wal_autocheckpoint(m_Handle, 0);
    sqlite3_db_config(m_Handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    try
    {
        // The checks come before anything that may write, so that a refused file is left as it was; the first
        // statement is where a file that is no database shows.
        CheckWhole();
        if (checkBeforeWriting)
            checkBeforeWriting(*this);
        // Write-ahead logging with full syncs: a commit that returned is on the disk, one that was cut off is not
        // there.
        Execute("PRAGMA journal_mode = WAL");
        Execute("PRAGMA synchronous = FULL");
        Execute("PRAGMA foreign_keys = ON");
    }
    catch (const DatabaseError& error)
    {
        sqlite3_close(m_Handle);
        if (!inMemory)
            journal.RemoveMade();
        throw DatabaseError("Opening " + file.string() + ": " + error.what());
    }
    sqlite3_wal_autocheckpoint(m_Handle, kPagesBetweenCheckpoints);
    sqlite3_db_config(m_Handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

Database::Database(const std::filesystem::path& file, NewFile) : m_File(file)
{
    const int result = sqlite3_open_v2(file.c_str(), &m_Handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK)
    {
        const std::string message = m_Handle != nullptr ? sqlite3_errmsg(m_Handle) : "out of memory";
        sqlite3_close(m_Handle);
        m_Handle = nullptr;
        throw DatabaseError(message);
    }
    sqlite3_busy_timeout(m_Handle, kBusyMilliseconds);
    // The file is made in the rollback-journal mode, which keeps it in one file while it is renamed; opening it
    // as the store switches it to write-ahead mode.
    try
    {
        Execute("PRAGMA synchronous = FULL");
        Execute("PRAGMA foreign_keys = ON");
    }
    catch (const DatabaseError&)
    {
        sqlite3_close(m_Handle);
        throw;
    }
}

void Database::Create(const std::filesystem::path& file, const std::function<void(Database&)>& fill)
{
    const fs::path made = file.string() + ".new";
    const auto removeMade = [&made] {
        std::error_code error;
        fs::remove(made, error);
        fs::remove(made.string() + "-journal", error);
    };
    // One that is there was left by a making that was cut off: it never was the store. Anything but a file or a
    // link there is not the server's to remove, and would stop the making with no word of where.
    for (const fs::path& one : {made, fs::path(made.string() + "-journal")})
        RefuseInTheWay(one, "Making " + file.string());
    removeMade();
    try
    {
        {
            Database database(made, NewFile{});
            Transaction transaction(database);
            fill(database);
            transaction.Commit();
        }
        fs::rename(made, file);
    }
    catch (const std::exception& error)
    {
        removeMade();
        throw DatabaseError("Making " + file.string() + ": " + error.what());
    }
    SyncFolder(file.parent_path());
}

Database::~Database()
{
    sqlite3_close(m_Handle);
}

void Database::Execute(const std::string& sql)
{
    char* error = nullptr;
    const int result = sqlite3_exec(m_Handle, sql.c_str(), nullptr, nullptr, &error);
    sqlite3_free(error);
    Check(result, "Running a statement");
}

void Database::Check(int result, std::string_view what)
{
    if (result == SQLITE_OK || result == SQLITE_DONE || result == SQLITE_ROW)
        return;
    const std::string message = std::string(what) + ": " + sqlite3_errmsg(m_Handle);
    const int primary = result & 0xff;
    if ((primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) && !m_Damaged)
    {
        m_Damaged = true;
        // What the journal holds stays there: copying it into a damaged file could spread the damage.
        sqlite3_wal_autocheckpoint(m_Handle, 0);
        sqlite3_db_config(m_Handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::cerr << "The player database " << m_File.string() << " is damaged (" << message
                  << "): nothing more is written to it until it is mended or replaced." << std::endl;
    }
    throw DatabaseError(message);
}

void Database::CheckWhole()
{
    std::string report;
    {
        Statement check = Prepare("PRAGMA integrity_check(20)");
        while (check.Step())
            report += (report.empty() ? "" : "; ") + check.Text(0);
    }
    if (report != "ok")
        throw DatabaseError("the file is damaged: " + report);
    // The check read every page; the requests read what they need again, so that damage from now on shows.
    sqlite3_db_release_memory(m_Handle);
}

std::map<std::string, std::vector<std::string>> Database::TableColumns()
{
    std::map<std::string, std::vector<std::string>> tables;
    Statement statement = Prepare("SELECT m.name, c.name, c.type, c.\"notnull\", quote(c.dflt_value), c.pk "
                                  "FROM sqlite_master AS m, pragma_table_info(m.name) AS c "
                                  "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                  "ORDER BY m.name, c.cid");
    while (statement.Step())
    {
        tables[statement.Text(0)].push_back(statement.Text(1) + " " + statement.Text(2) + " " + statement.Text(3) +
                                            " " + statement.Text(4) + " " + statement.Text(5));
    }
    return tables;
}

std::int64_t Database::LastInsertId() const
{
    return sqlite3_last_insert_rowid(m_Handle);
}

Transaction::Transaction(Database& database) : m_Database(database)
{
    if (m_Database.IsDamaged())
        throw DatabaseError("The player database is damaged; nothing is written to it.");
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
    if (m_Database.IsDamaged())
        throw DatabaseError("The player database is damaged; nothing is written to it.");
    m_Database.Execute("COMMIT");
    m_Open = false;
}
