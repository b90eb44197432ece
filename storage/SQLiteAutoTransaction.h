#pragma once

// A transaction bound to a scope: "BEGIN" when constructed on a database
// object, "END" (a commit) when left while still active. Rollback is for the
// operations that must store all of a set of rows or none.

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
    // it becomes active and answers false.
    bool Begin();
    // Run "END" / "ROLLBACK" and become inactive; true when the engine
    // accepted it, false without an object or connection.
    bool Commit();
    bool Rollback();

    bool IsActive() const { return m_active; }

private:
    // Runs the statement that ends the transaction.
    bool Finish(const char* sql);

    SQLiteDB* m_db;
    bool m_active;
};
