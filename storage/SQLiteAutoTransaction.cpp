#include "SQLiteAutoTransaction.h"

#include <sqlite3.h>

#include "SQLiteDB.h"

SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteDB* db) : m_db(db), m_active(false)
{
    if (!m_db)
        return;
    if (m_db->IsOpen())
        m_db->Exec("BEGIN");
    m_active = true;
}

SQLiteAutoTransaction::~SQLiteAutoTransaction()
{
    if (m_active && m_db) {
        if (m_db->IsOpen())
            m_db->Exec("END");
        m_active = false;
    }
}

bool SQLiteAutoTransaction::Begin()
{
    if (!m_db || m_active)
        return false;
    m_active = true;
    if (!m_db->IsOpen())
        return false;
    return m_db->Exec("BEGIN") == SQLITE_OK;
}

bool SQLiteAutoTransaction::Commit()
{
    return Finish("END");
}

bool SQLiteAutoTransaction::Rollback()
{
    return Finish("ROLLBACK");
}

bool SQLiteAutoTransaction::Finish(const char* sql)
{
    if (!m_db)
        return false;
    m_active = false;
    if (!m_db->IsOpen())
        return false;
    return m_db->Exec(sql) == SQLITE_OK;
}
