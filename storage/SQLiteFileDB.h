#pragma once

// What the program's database files have in common: one connection on a file
// below the program folder, the lock of its operations, and the schema that a
// new file gets. The settings and the light-frame databases are made of it.

#include <span>
#include <string>
#include <vector>

#include "CString.h"
#include "CritSection.h"
#include "DatabaseRows.h"
#include "SQLiteDB.h"
#include "SQLiteStatement.h"

class SQLiteFileDB
{
public:
    SQLiteFileDB(const SQLiteFileDB&) = delete;
    SQLiteFileDB& operator=(const SQLiteFileDB&) = delete;

    // Creates and opens the file at m_path with the whole schema; true at
    // once while a connection is open. When a statement fails the connection
    // is closed again.
    bool CreateSchema();
    // Closes the connection when m_opened is set and clears the flag; like
    // opening, only while no other thread uses the database.
    void Close();

    SQLiteDB m_db;
    CritSection m_lock;
    std::string m_path;         // UTF-8 path of the file
    std::string m_passphrase1;  // unused
    std::string m_passphrase2;  // handed to SQLiteDB::Open; empty
    bool m_opened = false;

protected:
    // The schema statements stay the caller's; they run in this order.
    explicit SQLiteFileDB(std::span<const char* const> schema);
    // Closes the connection when m_opened is set.
    ~SQLiteFileDB();

    // Opens folder + file (a path below the folder; an empty or relative
    // folder opens nothing and answers false), creating the file with
    // its schema when it is missing. A connection already open is kept,
    // whatever file it is on. With `completeSchema` an existing file also
    // gets the tables it lacks, and one the engine cannot use is closed
    // again; one that stayed locked by another connection past the wait is
    // kept open. The result is also stored in m_opened.
    bool OpenFile(const wchar_t* folder, const wchar_t* file, bool completeSchema);

    // Deletes the records the list held, then appends a new record for every
    // row the statement gives, filled in by `read`; answers the count.
    template <class Row, class Read>
    static int ReadRows(SQLiteStatement& st, std::vector<Row*>& rows, Read read)
    {
        DeleteRows(rows);
        while (st.Step() == kStepRow) {
            Row* row = new Row;
            read(st, *row);
            rows.push_back(row);
        }
        return static_cast<int>(rows.size());
    }

private:
    static constexpr int kStepRow = 100;  // SQLITE_ROW

    enum class SchemaRun { Complete, Busy, Failed };
    // Runs every schema statement, also after a failure, but stops at one
    // that found the file still locked after its wait (Busy, unless another
    // had failed already).
    SchemaRun RunSchema();

    std::span<const char* const> m_schema;
};
