#include "SQLiteAutoTransaction.h"

#include <sqlite3.h>

#include "SQLiteDB.h"

namespace {

// Nested scopes may share the name: the engine releases the innermost one.
const char kSavepoint[] = "SAVEPOINT auto_transaction";
const char kReleaseSavepoint[] = "RELEASE auto_transaction";
const char kRollbackSavepoint[] = "ROLLBACK TO auto_transaction; RELEASE auto_transaction";

} // namespace

SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteDB* db) : m_db(db), m_active(false)
{
    if (!m_db)
        return;
    Start();
    m_active = true;
}

SQLiteAutoTransaction::~SQLiteAutoTransaction()
{
    if (m_active)
        Finish(true);
    // A commit the engine refused (a busy file) leaves the transaction open;
    // it must not outlive the scope.
    if (IsStarted())
        Finish(false);
}

void SQLiteAutoTransaction::Start()
{
    m_started = Started::Nothing;
    if (!m_db->IsOpen())
        return;
    if (m_db->InTransaction()) {
        if (m_db->Exec(kSavepoint) == SQLITE_OK)
            m_started = Started::Savepoint;
    } else if (m_db->Exec("BEGIN") == SQLITE_OK) {
        m_started = Started::Transaction;
    }
}

bool SQLiteAutoTransaction::Begin()
{
    if (!m_db || m_active)
        return false;
    m_active = true;
    Start();
    return IsStarted();
}

bool SQLiteAutoTransaction::Commit()
{
    return Finish(true);
}

bool SQLiteAutoTransaction::Rollback()
{
    return Finish(false);
}

bool SQLiteAutoTransaction::Finish(bool commit)
{
    if (!m_db)
        return false;
    m_active = false;
    if (!m_db->IsOpen() || m_started == Started::Nothing) {
        m_started = Started::Nothing;
        return false;
    }
    const char* sql = m_started == Started::Transaction ? (commit ? "END" : "ROLLBACK")
                                                        : (commit ? kReleaseSavepoint : kRollbackSavepoint);
    const bool ok = m_db->Exec(sql) == SQLITE_OK;
    // A refused commit keeps the transaction open in the engine, to be
    // rolled back; a rollback ends it whatever it answered.
    if (ok || !commit)
        m_started = Started::Nothing;
    return ok;
}
