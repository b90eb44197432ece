#pragma once

// A transaction bound to a scope: "BEGIN" when constructed on a database
// object, "END" (a commit) when left while still active. Rollback is for the
// operations that must store all of a set of rows or none.
//
// On a connection that is already inside a transaction (a caller holds one
// of its own) the scope becomes a savepoint of it instead, so that its commit
// and rollback touch only what ran inside the scope and the outer
// transaction stays its owner's. A scope whose "BEGIN" or savepoint the
// engine refused ends nothing.

class SQLiteDB;

class SQLiteAutoTransaction
{
public:
    // A non-null object makes the transaction active, also when it has no
    // connection to run "BEGIN" on.
    explicit SQLiteAutoTransaction(SQLiteDB* db);
    virtual ~SQLiteAutoTransaction();
    SQLiteAutoTransaction(const SQLiteAutoTransaction&) = delete;
    SQLiteAutoTransaction& operator=(const SQLiteAutoTransaction&) = delete;

    // False when already active or without an object; without a connection
    // it becomes active and answers false. True when the engine started the
    // transaction or savepoint.
    bool Begin();
    // End what Begin started and become inactive; true when the engine
    // accepted it, false without an object or connection and when nothing
    // was started. After a refused commit, Rollback (or the destructor)
    // still ends the transaction.
    bool Commit();
    bool Rollback();

    bool IsActive() const { return m_active; }
    // True while a transaction or savepoint started by this object is open.
    bool IsStarted() const { return m_started != Started::Nothing; }

private:
    enum class Started { Nothing, Transaction, Savepoint };

    void Start();
    bool Finish(bool commit);

    SQLiteDB* m_db;
    bool m_active;
    Started m_started = Started::Nothing;
};

// Runs `work` in one transaction (a savepoint inside a caller's): committed
// when it answers true, else rolled back. True when committed; false, with
// nothing run, when no transaction could be started. The statements of
// `work` end with it.
template <class Work>
bool RunInTransaction(SQLiteDB& db, Work work)
{
    SQLiteAutoTransaction transaction(&db);
    if (!transaction.IsStarted())
        return false;
    if (work() && transaction.Commit())
        return true;
    transaction.Rollback();
    return false;
}
