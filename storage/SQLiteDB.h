#pragma once

// One connection to an SQLite database file. Every operation answers the
// engine's result code (0 SQLITE_OK, 21 SQLITE_MISUSE, 100 SQLITE_ROW,
// 101 SQLITE_DONE) or a bool; a missing connection is answered, never
// reported. All text is UTF-8. The class holds no lock: connections are
// opened in serialised mode and the database objects lock whole operations.

#include <string>

struct sqlite3;
class SQLiteStatement;

class SQLiteDB
{
public:
    typedef int (*ExecCallback)(void* arg, int columns, char** values, char** names);

    SQLiteDB();
    virtual ~SQLiteDB();
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;

    // Closes a connection still held, then opens the file with the engine's
    // open flags (0x10002 read-write serialised, 0x10006 also creating). A
    // non-empty passphrase must be accepted by the codec, else the open fails
    // and the object stays closed. The connection's statements wait a few
    // seconds for a lock that another connection holds before they answer
    // SQLITE_BUSY.
    bool Open(const char* path, const std::string& passphrase, int flags);

    // Finalizes what the statement held, then prepares the SQL into it. A
    // negative length counts the text up to and including its NUL. 21 without
    // a connection, statement or text.
    int Prepare(SQLiteStatement* statement, const char* sql, int length);

    // Runs one or more statements; 21 without a connection or text.
    int Exec(const char* sql, ExecCallback callback = nullptr, void* arg = nullptr);

    // True when nothing was held or the engine closed the connection; false
    // (and the connection kept) while statements are still unfinalized.
    bool Close();

    // Row id of the connection's last insert; -1 without a connection.
    long long LastInsertId() const;

    // Rows changed by the connection's last INSERT, UPDATE or DELETE; 0
    // without a connection.
    int Changes() const;

    // True while the connection is inside a transaction (BEGIN, or a
    // savepoint outside one); false without a connection.
    bool InTransaction() const;

    bool IsOpen() const { return m_db != nullptr; }

private:
    // Interrupts and closes the held connection. When statements keep it
    // busy it is handed to the engine to close once they are finalized, so
    // that neither the handle nor the file lock is lost.
    void Release();

    sqlite3* m_db;
};
