/*
 * Keeps the players of a game server in one SQLite database and answers for each player, song,
 * card or item with one or a few short statements. Opening does the heavy work: the file is made
 * if absent, its tables are compared with the known layouts, missing tables are added, and keys
 * stored as they are get hashed. The secret loaded there feeds every later lookup by key, so it
 * has to be in place before one runs. Past the constructor no method opens a transaction, so a
 * caller that needs several changes to hold together wraps them in its own.
 */
#include "Tools/Server/PlayerStore.h"
#include "Tools/Server/Random.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>
#include <string_view>

namespace
{
// Run on a new file, on every opening and in the scratch database of Layouts, which IF NOT EXISTS
// permits. It does not alter a table that is already there, so a changed column also needs an
// earlier layout in Layouts and a step in the constructor, or existing stores are refused.
// AUTOINCREMENT keeps the uid of a removed card from being given to a later one, so a uid kept as
// leader or given reward cannot come to mean another card.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players (
    row INTEGER PRIMARY KEY,
    key_hash TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    account TEXT NOT NULL UNIQUE,
    password TEXT NOT NULL,
    experience INTEGER NOT NULL DEFAULT 0,
    currency INTEGER NOT NULL DEFAULT 0,
    points INTEGER NOT NULL DEFAULT 0,
    stamina INTEGER NOT NULL,
    stamina_time INTEGER NOT NULL DEFAULT 0,
    capacity INTEGER NOT NULL,
    leader INTEGER NOT NULL DEFAULT 0,
    plays INTEGER NOT NULL DEFAULT 0,
    clears INTEGER NOT NULL DEFAULT 0,
    started INTEGER NOT NULL DEFAULT 0,
    boost INTEGER NOT NULL DEFAULT 0,
    invited INTEGER NOT NULL DEFAULT 0,
    device_token TEXT NOT NULL DEFAULT '',
    changed INTEGER NOT NULL DEFAULT 0,
    CHECK (stamina >= 0 AND capacity >= 0 AND experience >= 0)
);
CREATE TABLE IF NOT EXISTS cards (
    uid INTEGER PRIMARY KEY AUTOINCREMENT,
    player INTEGER NOT NULL REFERENCES players(row),
    card INTEGER NOT NULL,
    experience INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS cards_by_player ON cards(player);
CREATE TABLE IF NOT EXISTS obtained (
    player INTEGER NOT NULL REFERENCES players(row),
    card INTEGER NOT NULL,
    PRIMARY KEY (player, card)
);
CREATE TABLE IF NOT EXISTS songs (
    player INTEGER NOT NULL REFERENCES players(row),
    song INTEGER NOT NULL,
    value0 INTEGER NOT NULL DEFAULT 0,
    value1 INTEGER NOT NULL DEFAULT 0,
    value2 INTEGER NOT NULL DEFAULT 0,
    value3 INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (player, song)
);
CREATE INDEX IF NOT EXISTS songs_by_song ON songs(song);
CREATE TABLE IF NOT EXISTS items (
    player INTEGER NOT NULL REFERENCES players(row),
    item INTEGER NOT NULL,
    count INTEGER NOT NULL CHECK (count >= 0),
    PRIMARY KEY (player, item)
);
CREATE TABLE IF NOT EXISTS notices_read (
    player INTEGER NOT NULL REFERENCES players(row),
    notice INTEGER NOT NULL,
    PRIMARY KEY (player, notice)
);
CREATE TABLE IF NOT EXISTS presents_taken (
    player INTEGER NOT NULL REFERENCES players(row),
    notice INTEGER NOT NULL,
    PRIMARY KEY (player, notice)
);
CREATE TABLE IF NOT EXISTS secrets (
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS reward_draws (
    player INTEGER NOT NULL REFERENCES players(row),
    song INTEGER NOT NULL,
    count INTEGER NOT NULL CHECK (count >= 0),
    PRIMARY KEY (player, song)
);
CREATE TABLE IF NOT EXISTS rewards_given (
    player INTEGER NOT NULL REFERENCES players(row),
    song INTEGER NOT NULL,
    card INTEGER NOT NULL,
    uid INTEGER NOT NULL,
    PRIMARY KEY (player, song)
);
CREATE TABLE IF NOT EXISTS spare_passwords (
    player INTEGER PRIMARY KEY REFERENCES players(row),
    password TEXT NOT NULL
);
)";

// The order is a contract with ReadPlayer, which reads by position from 0 (row) to 18 (changed). A
// new column goes at the end here and there alike.
constexpr const char* kPlayerColumns =
    "row, key_hash, name, account, password, experience, currency, points, stamina, stamina_time, capacity, leader, "
    "plays, clears, started, boost, invited, device_token, changed";

// The song value a ranking orders by; the column is picked from this table, never from a request's text.
constexpr const char* kValueColumns[] = {"value0", "value1", "value2", "value3"};

// Gives a column name that can be joined into a statement's text, since SQL parameters can stand
// for values but not for names.
const char* ValueColumn(int column)
{
    // Checked before the array is indexed: 0 to 3 pass, while -1 or 4 throws and no statement is
    // built.
    if (column < 0 || column > 3)
        throw std::out_of_range("There are four song values");
    return kValueColumns[column];
}

// Expects a statement that has just stepped onto a row selected with kPlayerColumns; with another
// column order the fields would be filled from the wrong values.
Player ReadPlayer(const Statement& row)
{
    Player player;
    player.row = row.Integer(0);
    player.keyHash = row.Text(1);
    player.name = row.Text(2);
    player.accountId = row.Text(3);
    player.password = row.Text(4);
    player.experience = row.Integer(5);
    player.currency = static_cast<int>(row.Integer(6));
    player.points = static_cast<int>(row.Integer(7));
    player.stamina.count = static_cast<int>(row.Integer(8));
    player.stamina.nextTime = row.Integer(9);
    player.cardCapacity = static_cast<int>(row.Integer(10));
    player.leaderUid = row.Integer(11);
    player.plays = static_cast<int>(row.Integer(12));
    player.clears = static_cast<int>(row.Integer(13));
    player.startedPlays = static_cast<int>(row.Integer(14));
    // Flags are kept as integers: Save writes 1 or 0, and anything but 0 reads as true.
    player.boostArmed = row.Integer(15) != 0;
    player.invited = row.Integer(16) != 0;
    player.deviceToken = row.Text(17);
    player.changedAt = row.Integer(18);
    return player;
}

// The column becomes part of the SQL text, so it must be a fixed name from this code, while the
// value is bound. Both columns used, key_hash and account, are UNIQUE, so the first row is the
// only one.
std::optional<Player> FindPlayer(Database& database, const char* column, const std::string& value)
{
    Statement statement =
        database.Prepare(std::string("SELECT ") + kPlayerColumns + " FROM players WHERE " + column + " = ?1");
    statement.Bind(value);
    if (!statement.Step())
        return std::nullopt;
    return ReadPlayer(statement);
}

constexpr const char* kKeySecretName = "player keys";
// Counted in random bytes; the stored text has two digits for each, so 64 characters.
constexpr std::size_t kKeySecretBytes = 32;
// SQLite's name for a database without a file. It is compared with the path to skip creating a
// file and checking its layout.
constexpr const char* kInMemory = ":memory:";

// The file's secret for the player keys as stored, if there is one.
std::optional<std::string> StoredKeySecret(Database& database)
{
    Statement secret = database.Prepare("SELECT value FROM secrets WHERE name = ?1");
    secret.Bind(std::string_view(kKeySecretName));
    if (!secret.Step())
        return std::nullopt;
    return secret.Text(0);
}

// A secret as the server makes them: the random bytes in lowercase hexadecimal.
bool IsKeySecret(std::string_view text)
{
    // Strict on purpose of comparison: 64 characters, none outside 0-9 and a-f. A secret in
    // capitals fails, as does one cut short.
    return text.size() == 2 * kKeySecretBytes && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Whether the file holds a player that a device may hold the key of. A rival's key is never handed out, so a store
// that holds only rivals is as new as one that holds nobody.
bool HoldsPlayers(Database& database)
{
    // LIMIT 1 ends the search at the first match, since only the existence of such a player
    // matters.
    return database.QueryInteger("SELECT 1 FROM players WHERE account NOT LIKE 'rival-%' LIMIT 1").has_value();
}

// The file's secret for the player keys, made while no player's key is hashed under it (a new store, or one of the
// earlier server, whose keys are hashed under it next); CheckKeySecret refuses the other stores that lack one.
std::string KeySecret(Database& database)
{
    const std::optional<std::string> stored = StoredKeySecret(database);
    if (stored && IsKeySecret(*stored))
        return *stored;
    std::string made = Random::HexText(kKeySecretBytes);
    // REPLACE matters when a malformed secret is stored: the name is the primary key, so a plain
    // INSERT would fail on it. CheckKeySecret lets such a store through when it holds only rivals.
    database.Run("INSERT OR REPLACE INTO secrets (name, value) VALUES (?1, ?2)", std::string_view(kKeySecretName),
                 std::string_view(made));
    return made;
}

// Every player is found by the hash of their key under the secret: a store whose players are there without it, or
// with one that is not a secret the server makes, would have every player unknown (and the game would take each
// for a take-over), so it is refused as a missing table is.
void CheckKeySecret(Database& database)
{
    // Runs while the file is being checked and only reads, so a refused store keeps its contents.
    const std::optional<std::string> stored = StoredKeySecret(database);
    if ((stored && IsKeySecret(*stored)) || !HoldsPlayers(database))
        return;
    if (!stored)
        throw DatabaseError(
            "the file is damaged: the secret of the player keys is missing, so no player could be found");
    throw DatabaseError("the file is damaged: the secret of the player keys is not " +
                        std::to_string(2 * kKeySecretBytes) +
                        " lowercase hexadecimal digits, so no player could be found");
}

using Tables = std::map<std::string, std::vector<std::string>>;

// The tables of each store the server has made: today's first, then those of earlier servers, which opening
// brings up to today's.
std::vector<Tables> Layouts()
{
    // The layouts come from running the schema itself in memory, so today's layout cannot drift
    // from kSchema.
    Database scratch(kInMemory);
    scratch.Execute(kSchema);
    const Tables today = scratch.TableColumns();
    // Each earlier layout is the next later one with something taken away, so the order of these
    // copies matters. A table added to the schema needs a new step at the head of this chain, or
    // stores without it match no layout.
    Tables beforeGivenRewards = today;
    beforeGivenRewards.erase("rewards_given");
    Tables beforeSparePasswords = beforeGivenRewards;
    beforeSparePasswords.erase("spare_passwords");
    // Before the keys were hashed, the players' table held the key itself and there was no secret.
    Tables beforeHashedKeys = beforeSparePasswords;
    beforeHashedKeys.erase("secrets");
    for (std::string& column : beforeHashedKeys.at("players"))
    {
        // The trailing space makes the whole column name match, not a longer name that begins
        // alike. Only the eight characters of the name are replaced, so the rest of the column's
        // description must still agree.
        if (column.starts_with("key_hash "))
            column.replace(0, std::string_view("key_hash").size(), "key");
    }
    return {today, beforeGivenRewards, beforeSparePasswords, beforeHashedKeys};
}

// A file that holds some of the server's tables but not all, or one of them with other columns, is damaged or
// another program's: filling in what is missing would lose what the missing tables held, so it is refused.
void CheckLayout(Database& database)
{
    const std::vector<Tables> layouts = Layouts();
    Tables found = database.TableColumns();
    // Tables with unknown names are ignored, not refused. The first layout is enough for this,
    // because the earlier ones hold no table that today's lacks.
    std::erase_if(found, [&layouts](const auto& table) { return !layouts.front().contains(table.first); });
    if (found.empty())
        throw DatabaseError("the file holds none of the server's tables");
    // The shortest list of differences so far, so that the error speaks of the layout the file
    // most resembles.
    std::vector<std::string> closest;
    for (const Tables& layout : layouts)
    {
        std::vector<std::string> differences;
        for (const auto& [name, columns] : layout)
        {
            const auto there = found.find(name);
            if (there == found.end())
                differences.push_back("the table " + name + " is missing");
            else if (there->second != columns)
                differences.push_back("the table " + name + " has other columns than the server's");
        }
        // The reverse comparison catches mixtures of old and new. A store with rewards_given but
        // no spare_passwords differs from today's layout in one point (a missing table) and from
        // the next in two (the missing table and one too new), so it matches neither.
        for (const auto& [name, columns] : found)
        {
            if (!layout.contains(name))
                differences.push_back("the table " + name + " belongs to a later store than the others");
        }
        if (differences.empty())
        {
            // The oldest layout has no secrets table, so there is nothing to query; its keys are
            // hashed after opening.
            if (layout.contains("secrets"))
                CheckKeySecret(database);
            return;
        }
        // Strictly fewer, so on a tie the newer layout's differences are the ones reported. An
        // empty list can only mean that none has been kept yet, as a layout without differences
        // has returned above.
        if (closest.empty() || differences.size() < closest.size())
            closest = std::move(differences);
    }
    std::string text = "the file is damaged or not the server's: ";
    for (std::size_t i = 0; i < closest.size(); ++i)
        text += (i > 0 ? "; " : "") + closest[i];
    throw DatabaseError(text);
}

// The store's file, made whole first when there is none.
const std::filesystem::path& Prepared(const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    // symlink_status does not follow links, so a link whose target is gone counts as present and
    // no new store is made in its place. Other failures to read the path also skip creation and
    // are left for the opening to meet.
    std::error_code error;
    if (file != kInMemory && fs::symlink_status(file, error).type() == fs::file_type::not_found)
    {
        // Tables and secret are written in the same step, so a new store has its secret before any
        // player can be added.
        Database::Create(file, [](Database& database) {
            database.Execute(kSchema);
            KeySecret(database);
        });
    }
    return file;
}

// The file and the journal files beside it, readable and writable by their owner alone.
const std::filesystem::path& MakePrivate(const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    // The empty suffix is the database file itself; the other two are the names SQLite gives its
    // write-ahead log and shared memory, which may not exist at this moment.
    for (const char* suffix : {"", "-wal", "-shm"})
    {
        // Only the test for existence reports through this code. The permissions call takes none,
        // so a mode that cannot be set throws.
        std::error_code error;
        const fs::path one = file.string() + suffix;
        if (fs::exists(one, error))
            fs::permissions(one, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    }
    return file;
}
} // namespace

// Members are initialised in the order the class declares them, so m_File must stay declared
// before m_Database: the file is made and restricted first, then opened by that path. An in-memory
// database starts without tables, which CheckLayout would refuse, so it gets no check.
PlayerStore::PlayerStore(const std::filesystem::path& file)
    : m_File(MakePrivate(Prepared(file))), m_Database(m_File, file == kInMemory ? nullptr : CheckLayout)
{
    // Errors raised in the body are thrown again with the file's path in front, so the message
    // tells which store failed.
    try
    {
        // What a write takes out of the file is overwritten, so a key or password of before is not left behind.
        m_Database.Execute("PRAGMA secure_delete = ON");
        // New tables, secret and hashed keys take effect together at Commit. Hashes committed
        // without their secret would match no key again.
        Transaction transaction(m_Database);
        // Remembered in a variable because it is needed again after the commit, when the column
        // has already been renamed.
        const bool clearKeys =
            m_Database.QueryInteger("SELECT 1 FROM pragma_table_info('players') WHERE name = 'key'").has_value();
        // Adds the tables that a store of an earlier server lacks.
        m_Database.Execute(kSchema);
        // Comes after the schema, which creates the secrets table in the oldest stores, and before
        // MoveToHashedKeys, whose hashes depend on m_KeySecret.
        m_KeySecret = KeySecret(m_Database);
        if (clearKeys)
            MoveToHashedKeys();
        // The checkpoint has to wait for this, since SQLite cannot run one inside the open write
        // transaction. TRUNCATE then cuts the log to zero length.
        transaction.Commit();
        // The journal still holds the pages with the keys; they go once its pages are in the file.
        if (clearKeys)
            m_Database.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    catch (const DatabaseError& error)
    {
        throw DatabaseError("The player database " + m_File.string() + " cannot be used: " + error.what());
    }
    // Repeated because opening and the writes above can create the journal files after the first
    // call.
    MakePrivate(m_File);
}

// Renames the column, then replaces each key in it by its hash. A second run would hash the
// hashes, so the constructor calls it only while a column named key exists.
void PlayerStore::MoveToHashedKeys()
{
    m_Database.Execute("ALTER TABLE players RENAME COLUMN key TO key_hash");
    std::vector<std::pair<std::int64_t, std::string>> keys;
    Statement rows = m_Database.Prepare("SELECT row, key_hash FROM players");
    // All rows are read before the first update. Changing rows under a running SELECT could bring
    // one up again, and its key would be hashed twice.
    while (rows.Step())
        keys.emplace_back(rows.Integer(0), rows.Text(1));
    for (const auto& [row, key] : keys)
        m_Database.Run("UPDATE players SET key_hash = ?1 WHERE row = ?2", std::string_view(HashKey(key)), row);
}

// The same key and secret give the same text, which is what lets a key be found by plain equality.
// With another secret, none of the stored hashes would match.
std::string PlayerStore::HashKey(const std::string& key) const
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-256 fills 32 bytes of the buffer and sets length to 32, so the text below has 64 digits.
    if (HMAC(EVP_sha256(), m_KeySecret.data(), static_cast<int>(m_KeySecret.size()),
             reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest, &length) == nullptr)
        throw std::runtime_error("A player key cannot be hashed");
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i)
    {
        // High half first: the byte 0xA7 gives 10 and then 7, written as "a7".
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 15];
    }
    return text;
}

// Takes the key as the client sends it. Passing a value that is already a hash would hash it again
// and find nobody.
std::optional<Player> PlayerStore::FindByKey(const std::string& key)
{
    return FindPlayer(m_Database, "key_hash", HashKey(key));
}

std::optional<Player> PlayerStore::FindByAccount(const std::string& accountId)
{
    return FindPlayer(m_Database, "account", accountId);
}

// Also takes the key itself, unlike Create and Save, which expect keyHash to be hashed already.
bool PlayerStore::IsKeyTaken(const std::string& key)
{
    return m_Database.QueryInteger("SELECT 1 FROM players WHERE key_hash = ?1", std::string_view(HashKey(key)))
        .has_value();
}

// A check ahead of time; the UNIQUE constraint on the column still refuses a duplicate at Create
// or Save.
bool PlayerStore::IsAccountTaken(const std::string& accountId)
{
    return m_Database.QueryInteger("SELECT 1 FROM players WHERE account = ?1", std::string_view(accountId)).has_value();
}

// Writes only the eight columns listed. The rest take the schema's defaults whatever the given
// player holds, so experience or points set beforehand are not stored. The row is assigned by
// SQLite and returned, and the passed player does not receive it.
std::int64_t PlayerStore::Create(const Player& player)
{
    m_Database.Run("INSERT INTO players (key_hash, name, account, password, stamina, capacity, currency, changed) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                   std::string_view(player.keyHash), std::string_view(player.name), std::string_view(player.accountId),
                   std::string_view(player.password), std::int64_t{player.stamina.count},
                   std::int64_t{player.cardCapacity}, std::int64_t{player.currency}, player.changedAt);
    return m_Database.LastInsertId();
}

// Writes the whole record, so a copy read earlier puts back its old values over changes made
// since. A row that does not exist matches nothing and adds no player.
void PlayerStore::Save(Player& player, std::int64_t now)
{
    player.changedAt = now;
    Statement statement = m_Database.Prepare(
        "UPDATE players SET key_hash = ?1, name = ?2, account = ?3, password = ?4, experience = ?5, currency = ?6, "
        "points = ?7, stamina = ?8, stamina_time = ?9, capacity = ?10, leader = ?11, plays = ?12, clears = ?13, "
        "started = ?14, boost = ?15, invited = ?16, device_token = ?17, changed = ?18 WHERE row = ?19");
    // The calls follow the numbering ?1 to ?19, with the row last for the WHERE. A field added in
    // the middle shifts all after it.
    statement.Bind(player.keyHash)
        .Bind(player.name)
        .Bind(player.accountId)
        .Bind(player.password)
        .Bind(player.experience)
        .Bind(std::int64_t{player.currency})
        .Bind(std::int64_t{player.points})
        .Bind(std::int64_t{player.stamina.count})
        .Bind(player.stamina.nextTime)
        .Bind(std::int64_t{player.cardCapacity})
        .Bind(player.leaderUid)
        .Bind(std::int64_t{player.plays})
        .Bind(std::int64_t{player.clears})
        .Bind(std::int64_t{player.startedPlays})
        .Bind(std::int64_t{player.boostArmed ? 1 : 0})
        .Bind(std::int64_t{player.invited ? 1 : 0})
        .Bind(player.deviceToken)
        .Bind(player.changedAt)
        .Bind(player.row);
    statement.Run();
}

// Uids grow with each insert, so this order is the order in which the cards were added.
std::vector<OwnedCard> PlayerStore::GetCards(std::int64_t player)
{
    Statement statement = m_Database.Prepare("SELECT uid, card, experience FROM cards WHERE player = ?1 ORDER BY uid");
    statement.Bind(player);
    std::vector<OwnedCard> cards;
    while (statement.Step())
        cards.push_back({statement.Integer(0), static_cast<int>(statement.Integer(1)), statement.Integer(2)});
    return cards;
}

std::optional<OwnedCard> PlayerStore::FindCard(std::int64_t player, std::int64_t uid)
{
    Statement statement = m_Database.Prepare("SELECT uid, card, experience FROM cards WHERE player = ?1 AND uid = ?2");
    statement.Bind(player).Bind(uid);
    if (!statement.Step())
        return std::nullopt;
    return OwnedCard{statement.Integer(0), static_cast<int>(statement.Integer(1)), statement.Integer(2)};
}

int PlayerStore::CountCards(std::int64_t player)
{
    return static_cast<int>(
        m_Database.QueryInteger("SELECT COUNT(*) FROM cards WHERE player = ?1", player).value_or(0));
}

// Each call makes a new card, even of a kind already owned: adding card 7 twice gives two uids but
// one row in obtained.
std::int64_t PlayerStore::AddCard(std::int64_t player, int cardId)
{
    m_Database.Run("INSERT INTO cards (player, card) VALUES (?1, ?2)", player, std::int64_t{cardId});
    // Read before the next insert, which may change the last inserted id to that of a row in
    // obtained.
    const std::int64_t uid = m_Database.LastInsertId();
    m_Database.Run("INSERT OR IGNORE INTO obtained (player, card) VALUES (?1, ?2)", player, std::int64_t{cardId});
    return uid;
}

// The row in obtained stays, so the card still counts as once owned. The player's leader is not
// changed either; GetRanking shows a leader without a card as 0.
void PlayerStore::RemoveCard(std::int64_t player, std::int64_t uid)
{
    m_Database.Run("DELETE FROM cards WHERE player = ?1 AND uid = ?2", player, uid);
}

// Sets the total instead of adding to it. A uid that belongs to another player matches no row and
// changes nothing.
void PlayerStore::SetCardExperience(std::int64_t player, std::int64_t uid, std::int64_t experience)
{
    m_Database.Run("UPDATE cards SET experience = ?1 WHERE player = ?2 AND uid = ?3", experience, player, uid);
}

// Includes cards that have since been removed, so it can be larger than the kinds found in
// GetCards.
std::set<int> PlayerStore::GetObtainedCards(std::int64_t player)
{
    Statement statement = m_Database.Prepare("SELECT card FROM obtained WHERE player = ?1");
    statement.Bind(player);
    std::set<int> cards;
    while (statement.Step())
        cards.insert(static_cast<int>(statement.Integer(0)));
    return cards;
}

std::vector<SongRecord> PlayerStore::GetSongs(std::int64_t player)
{
    Statement statement =
        m_Database.Prepare("SELECT song, value0, value1, value2, value3 FROM songs WHERE player = ?1 ORDER BY song");
    statement.Bind(player);
    std::vector<SongRecord> songs;
    while (statement.Step())
    {
        SongRecord record;
        record.songId = static_cast<int>(statement.Integer(0));
        // Column 0 is the song, so value i is in column i + 1: values[2] comes from column 3.
        for (int i = 0; i < 4; ++i)
            record.values[static_cast<std::size_t>(i)] = statement.Integer(i + 1);
        songs.push_back(record);
    }
    return songs;
}

// Searches the player's full list, so the work grows with the number of songs recorded. No result
// means no row, which differs from a record whose values are all 0.
std::optional<SongRecord> PlayerStore::FindSong(std::int64_t player, int songId)
{
    for (const SongRecord& record : GetSongs(player))
    {
        if (record.songId == songId)
            return record;
    }
    return std::nullopt;
}

// Replaces all four values without comparing them: a lower score overwrites a higher one, so the
// caller must settle the bests first.
void PlayerStore::SaveSong(std::int64_t player, const SongRecord& record)
{
    m_Database.Run("INSERT INTO songs (player, song, value0, value1, value2, value3) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                   "ON CONFLICT (player, song) DO UPDATE SET value0 = ?3, value1 = ?4, value2 = ?5, value3 = ?6",
                   player, std::int64_t{record.songId}, record.values[0], record.values[1], record.values[2],
                   record.values[3]);
}

// An item whose count was set to 0 keeps its row and appears here with 0, while GetItem gives 0
// for both that and an item never held.
std::map<int, int> PlayerStore::GetItems(std::int64_t player)
{
    Statement statement = m_Database.Prepare("SELECT item, count FROM items WHERE player = ?1 ORDER BY item");
    statement.Bind(player);
    std::map<int, int> items;
    while (statement.Step())
        items[static_cast<int>(statement.Integer(0))] = static_cast<int>(statement.Integer(1));
    return items;
}

int PlayerStore::GetItem(std::int64_t player, int itemId)
{
    return static_cast<int>(
        m_Database.QueryInteger("SELECT count FROM items WHERE player = ?1 AND item = ?2", player, std::int64_t{itemId})
            .value_or(0));
}

// Counts are added to what is held, and a negative one takes away. Holding 3 and adding -5 would
// give -2, which the table's CHECK refuses; items earlier in the map are then already written
// unless the caller's transaction undoes them.
void PlayerStore::AddItems(std::int64_t player, const std::map<int, int>& counts)
{
    for (const auto& [itemId, count] : counts)
        SetItem(player, itemId, GetItem(player, itemId) + count);
}

void PlayerStore::SetItem(std::int64_t player, int itemId, int count)
{
    m_Database.Run("INSERT INTO items (player, item, count) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (player, item) DO UPDATE SET count = ?3",
                   player, std::int64_t{itemId}, std::int64_t{count});
}

bool PlayerStore::IsNoticeRead(std::int64_t player, int noticeId)
{
    return m_Database
        .QueryInteger("SELECT 1 FROM notices_read WHERE player = ?1 AND notice = ?2", player, std::int64_t{noticeId})
        .has_value();
}

// Marking a notice twice is harmless: the primary key makes the second insert a duplicate, which
// is ignored.
void PlayerStore::MarkNoticeRead(std::int64_t player, int noticeId)
{
    m_Database.Run("INSERT OR IGNORE INTO notices_read (player, notice) VALUES (?1, ?2)", player,
                   std::int64_t{noticeId});
}

bool PlayerStore::HasTakenPresent(std::int64_t player, int noticeId)
{
    return m_Database
        .QueryInteger("SELECT 1 FROM presents_taken WHERE player = ?1 AND notice = ?2", player, std::int64_t{noticeId})
        .has_value();
}

// Only records the taking; handing over the contents is left to the caller when this returns true.
// The plain INSERT relies on the check before it, as a repeated pair would violate the primary
// key.
bool PlayerStore::TakePresent(std::int64_t player, int noticeId)
{
    if (HasTakenPresent(player, noticeId))
        return false;
    m_Database.Run("INSERT INTO presents_taken (player, notice) VALUES (?1, ?2)", player, std::int64_t{noticeId});
    return true;
}

int PlayerStore::GetRewardDraws(std::int64_t player, int songId)
{
    return static_cast<int>(m_Database
                                .QueryInteger("SELECT count FROM reward_draws WHERE player = ?1 AND song = ?2", player,
                                              std::int64_t{songId})
                                .value_or(0));
}

// Songs whose draws were used up may still have a row with count 0, so the count is tested and not
// just the row's existence.
std::vector<int> PlayerStore::GetOwedRewardSongs(std::int64_t player)
{
    Statement statement =
        m_Database.Prepare("SELECT song FROM reward_draws WHERE player = ?1 AND count > 0 ORDER BY song");
    statement.Bind(player);
    std::vector<int> songs;
    while (statement.Step())
        songs.push_back(static_cast<int>(statement.Integer(0)));
    return songs;
}

std::optional<GivenReward> PlayerStore::FindGivenReward(std::int64_t player, int songId)
{
    Statement statement = m_Database.Prepare("SELECT card, uid FROM rewards_given WHERE player = ?1 AND song = ?2");
    statement.Bind(player).Bind(std::int64_t{songId});
    if (!statement.Step())
        return std::nullopt;
    return GivenReward{static_cast<int>(statement.Integer(0)), statement.Integer(1)};
}

// One reward is held for each player and song, so a later draw's card takes the place of the
// former.
void PlayerStore::KeepGivenReward(std::int64_t player, int songId, const GivenReward& reward)
{
    m_Database.Run("INSERT INTO rewards_given (player, song, card, uid) VALUES (?1, ?2, ?3, ?4) "
                   "ON CONFLICT (player, song) DO UPDATE SET card = ?3, uid = ?4",
                   player, std::int64_t{songId}, std::int64_t{reward.cardId}, reward.uid);
}

void PlayerStore::DropGivenReward(std::int64_t player, int songId)
{
    m_Database.Run("DELETE FROM rewards_given WHERE player = ?1 AND song = ?2", player, std::int64_t{songId});
}

std::optional<std::string> PlayerStore::FindSparePassword(std::int64_t player)
{
    Statement statement = m_Database.Prepare("SELECT password FROM spare_passwords WHERE player = ?1");
    statement.Bind(player);
    if (!statement.Step())
        return std::nullopt;
    return statement.Text(0);
}

// The player is the table's primary key, so a second password is ignored, not swapped in, until
// DropSparePassword has removed the first.
void PlayerStore::KeepSparePassword(std::int64_t player, const std::string& password)
{
    m_Database.Run("INSERT OR IGNORE INTO spare_passwords (player, password) VALUES (?1, ?2)", player,
                   std::string_view(password));
}

void PlayerStore::DropSparePassword(std::int64_t player)
{
    // Looked up first: almost every request finds none, and a lookup takes no write lock.
    if (FindSparePassword(player))
        m_Database.Run("DELETE FROM spare_passwords WHERE player = ?1", player);
}

// Sets the number owed; to add a draw the caller reads GetRewardDraws first. Setting 0 keeps the
// row, and a negative count fails the CHECK.
void PlayerStore::SetRewardDraws(std::int64_t player, int songId, int count)
{
    m_Database.Run("INSERT INTO reward_draws (player, song, count) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (player, song) DO UPDATE SET count = ?3",
                   player, std::int64_t{songId}, std::int64_t{count});
}

std::vector<RankRow> PlayerStore::GetRanking(int songId, int column, int start, int count)
{
    const std::string value = ValueColumn(column);
    // The subquery ranks against all records of the song, not just the page: values 900, 700, 700,
    // 500 rank 1, 2, 2, 4, and a page from start 2 shows ranks 2 and 4. Ordering ties by row keeps
    // pages consistent. The LEFT JOIN keeps players without a leader card, shown as 0, and its
    // test of the owner prevents another player's card from appearing.
    Statement statement = m_Database.Prepare("SELECT p.name, s." + value +
                                             ", p.plays, p.clears, COALESCE(c.card, 0), COALESCE(c.experience, 0), "
                                             "(SELECT COUNT(*) FROM songs t WHERE t.song = s.song AND t." +
                                             value + " > s." + value +
                                             ") + 1 "
                                             "FROM songs s JOIN players p ON p.row = s.player "
                                             "LEFT JOIN cards c ON c.uid = p.leader AND c.player = p.row "
                                             "WHERE s.song = ?1 AND s." +
                                             value + " > 0 ORDER BY s." + value + " DESC, p.row LIMIT ?2 OFFSET ?3");
    // The bound order is song, count, start, matching LIMIT ?2 OFFSET ?3 and not the order of the
    // method's parameters.
    statement.Bind(std::int64_t{songId}).Bind(std::int64_t{count}).Bind(std::int64_t{start});
    std::vector<RankRow> rows;
    while (statement.Step())
    {
        RankRow row;
        row.name = statement.Text(0);
        row.score = statement.Integer(1);
        const std::int64_t plays = statement.Integer(2);
        // Clears per thousand plays, rounded down: 3 clears in 7 plays give 428. Multiplying first
        // keeps the fraction that integer division would lose, and no plays gives 0 instead of a
        // division by zero.
        row.rate = plays > 0 ? static_cast<int>(statement.Integer(3) * 1000 / plays) : 0;
        row.leaderCardId = static_cast<int>(statement.Integer(4));
        row.leaderExperience = statement.Integer(5);
        row.rank = static_cast<int>(statement.Integer(6));
        rows.push_back(row);
    }
    return rows;
}

// Ranks a value, not a player, so it works for a score that is not stored. Only strictly higher
// records count, as in GetRanking: among 900, 700, 700, 500 the value 700 gives 2, whether or not
// one of those is the player's own.
int PlayerStore::RankOf(int songId, int column, std::int64_t value)
{
    const std::string name = ValueColumn(column);
    return 1 + static_cast<int>(m_Database
                                    .QueryInteger("SELECT COUNT(*) FROM songs WHERE song = ?1 AND " + name + " > ?2",
                                                  std::int64_t{songId}, value)
                                    .value_or(0));
}
