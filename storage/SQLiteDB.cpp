#include "SQLiteDB.h"

#include <sqlite3.h>

#include <cstring>

#include "SQLiteCodec.h"
#include "SQLiteStatement.h"

namespace {

// How long a statement waits for a lock that another connection or program
// holds on the file before it answers SQLITE_BUSY.
const int kBusyTimeoutMs = 3000;

} // namespace

SQLiteDB::SQLiteDB() : m_db(nullptr) {}

SQLiteDB::~SQLiteDB()
{
    Release();
}

void SQLiteDB::Release()
{
    if (!m_db)
        return;
    sqlite3_interrupt(m_db);
    if (sqlite3_close(m_db) != SQLITE_OK)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SQLiteDB::Open(const char* path, const std::string& passphrase, int flags)
{
    Release();
    if (!path)
        return false;

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path, &db, flags, nullptr);
    m_db = db;
    if (rc != SQLITE_OK) {
        // The engine hands back a handle even when the open fails.
        Release();
        return false;
    }
    // A second instance starting, a backup or a scanner may hold the file for
    // a moment; that must not fail the statements that meet it.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    sqlite3_exec(m_db, "PRAGMA synchronous = OFF; ", nullptr, nullptr, nullptr);
    if (passphrase.empty())
        return true;

    // A refused key is not applied as a new key: that would re-key the file
    // with a passphrase that did not open it.
    if (sqlite3_key(m_db, passphrase.data(), static_cast<int>(passphrase.size())) == SQLITE_OK)
        return true;
    Release();
    return false;
}

int SQLiteDB::Prepare(SQLiteStatement* statement, const char* sql, int length)
{
    if (statement)
        statement->Finalize();
    if (!m_db || !statement || !sql)
        return SQLITE_MISUSE;
    if (length < 0)
        length = static_cast<int>(std::strlen(sql)) + 1;
    return sqlite3_prepare_v2(m_db, sql, length, &statement->m_stmt, nullptr);
}

int SQLiteDB::Exec(const char* sql, ExecCallback callback, void* arg)
{
    if (!m_db || !sql)
        return SQLITE_MISUSE;
    return sqlite3_exec(m_db, sql, callback, arg, nullptr);
}

bool SQLiteDB::Close()
{
    if (!m_db)
        return true;
    sqlite3_interrupt(m_db);
    if (sqlite3_close(m_db) != SQLITE_OK)
        return false;
    m_db = nullptr;
    return true;
}

long long SQLiteDB::LastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : -1;
}

int SQLiteDB::Changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool SQLiteDB::InTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}
