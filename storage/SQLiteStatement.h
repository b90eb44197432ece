#pragma once

// One prepared statement, made by SQLiteDB::Prepare and finalized by the
// destructor or by the next Prepare on the same object. Belongs to the thread
// whose stack holds it. Indexes: parameters from 1, columns from 0.

struct sqlite3_stmt;

class SQLiteStatement
{
public:
    SQLiteStatement();
    virtual ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    // 21 without a statement.
    int BindInt(int index, int value);
    // The engine does not copy the bytes: the caller keeps them alive and
    // unchanged until the statement is finalized or prepared anew.
    int BindText(int index, const char* text, int length);
    int Step();

    // 0 without a statement.
    int ColumnInt(int column);
    // UTF-8 text valid until the next step, prepare or finalize; null
    // without a statement and for a NULL column.
    const char* ColumnText(int column);

private:
    friend class SQLiteDB;
    void Finalize();

    bool m_done;            // set at construction, by a step that ends and on finalize
    sqlite3_stmt* m_stmt;
};
