/*
 * Guards one prepared statement of the engine: with none held, binding and stepping answer
 * SQLITE_MISUSE and columns read as 0 or null, so the engine never gets a null handle from here.
 */
#include "SQLiteStatement.h"

#include <sqlite3.h>

SQLiteStatement::SQLiteStatement() : m_done(true), m_stmt(nullptr) {}

SQLiteStatement::~SQLiteStatement()
{
    Finalize();
}

void SQLiteStatement::Finalize()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    // Cleared so that a later Finalize, such as the destructor's, cannot free the same handle
    // twice.
    m_stmt = nullptr;
    m_done = true;
}

int SQLiteStatement::BindInt(int index, int value)
{
    return m_stmt ? sqlite3_bind_int(m_stmt, index, value) : SQLITE_MISUSE;
}

int SQLiteStatement::BindText(int index, const char* text, int length)
{
    return m_stmt ? sqlite3_bind_text(m_stmt, index, text, length, SQLITE_STATIC) : SQLITE_MISUSE;
}

int SQLiteStatement::Step()
{
    if (!m_stmt)
        return SQLITE_MISUSE;
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_DONE)
        m_done = true;
    return rc;
}

int SQLiteStatement::ColumnInt(int column)
{
    return m_stmt ? sqlite3_column_int(m_stmt, column) : 0;
}

const char* SQLiteStatement::ColumnText(int column)
{
    return m_stmt ? reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)) : nullptr;
}
