/*
 * Exercises the connection, statement and transaction wrappers against real SQLite files, then the
 * UTF-8 conversions that the paths go through. The fixture supplies a temporary folder and
 * MakeFile, which leaves a file with an empty table t for the test to open again. Several tests
 * open the same file through two connections, since only a second one shows what is locked or
 * already committed. Statements matter to the order of calls: a live one keeps its connection from
 * closing.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "SQLiteAutoTransaction.h"
#include "SQLiteDB.h"
#include "SQLiteStatement.h"
#include "TempFolder.h"
#include "Utf8Conversion.h"

namespace {

// The two differ in bit 0x4, SQLITE_OPEN_CREATE: without it a missing file is an error, with it
// the file is made.
const int kOpenExisting = 0x10002;
const int kOpenCreate = 0x10006;

// Counts the rows of a table through its own connection; -1 when the engine
// refuses (for example while another connection holds the file locked).
int CountRows(SQLiteDB& db, const char* table)
{
    std::string sql = std::string("SELECT count(*) FROM ") + table;
    // Finalized on return, so no read lock outlasts the count. A reader still standing on its row
    // would block the commit of another connection to the same file.
    SQLiteStatement st;
    if (db.Prepare(&st, sql.c_str(), -1) != SQLITE_OK || st.Step() != SQLITE_ROW)
        return -1;
    return st.ColumnInt(0);
}

class SQLiteWrapper : public ::testing::Test
{
protected:
    // A database file with one table t(n INTEGER, s TEXT).
    std::string MakeFile(const wchar_t* name)
    {
        std::string path = WideToUtf8(m_dir + name);
        SQLiteDB db;
        EXPECT_TRUE(db.Open(path.c_str(), "", kOpenCreate));
        EXPECT_EQ(SQLITE_OK, db.Exec("CREATE TABLE t(n INTEGER, s TEXT)"));
        return path;
    }

    // A member of the fixture outlives the locals of the test body, so their connections go before
    // the folder is removed.
    TempFolder m_dir;
};

TEST_F(SQLiteWrapper, ClosedConnectionAnswersWithoutTheEngine)
{
    SQLiteDB db;
    SQLiteStatement st;
    EXPECT_FALSE(db.IsOpen());
    // Without a handle the wrappers give fixed answers: SQLITE_MISUSE where a result code is due,
    // 0 or null for columns, -1 for the last id. Closing nothing counts as success.
    EXPECT_EQ(SQLITE_MISUSE, db.Prepare(&st, "SELECT 1", -1));
    EXPECT_EQ(SQLITE_MISUSE, st.BindInt(1, 5));
    EXPECT_EQ(SQLITE_MISUSE, st.BindText(1, "x", 1));
    EXPECT_EQ(SQLITE_MISUSE, st.Step());
    EXPECT_EQ(0, st.ColumnInt(0));
    EXPECT_EQ(nullptr, st.ColumnText(0));
    EXPECT_EQ(SQLITE_MISUSE, db.Exec("SELECT 1"));
    EXPECT_EQ(-1, db.LastInsertId());
    EXPECT_EQ(0, db.Changes());
    EXPECT_TRUE(db.Close());
}

TEST_F(SQLiteWrapper, OpenAnswersWhetherTheFileOpened)
{
    std::string existing = MakeFile(L"a.db");
    std::string missing = WideToUtf8(m_dir + L"missing.db");

    struct Case { const char* path; int flags; bool opens; };
    const Case cases[] = {
        {existing.c_str(), kOpenExisting, true},
        {missing.c_str(), kOpenExisting, false},   // no create flag
        {nullptr, kOpenCreate, false},
    };
    for (const Case& c : cases) {
        SQLiteDB db;
        EXPECT_EQ(c.opens, db.Open(c.path, "", c.flags)) << (c.path ? c.path : "null");
        EXPECT_EQ(c.opens, db.IsOpen());
    }
    EXPECT_FALSE(FileExistsW(m_dir + L"missing.db"));
}

TEST_F(SQLiteWrapper, NullSqlIsMisuse)
{
    SQLiteDB db;
    // The string that MakeFile returns lives until the end of this full expression, so its c_str()
    // holds for the whole Open call.
    ASSERT_TRUE(db.Open(MakeFile(L"a.db").c_str(), "", kOpenExisting));
    SQLiteStatement st;
    EXPECT_EQ(SQLITE_MISUSE, db.Prepare(&st, nullptr, -1));
    EXPECT_EQ(SQLITE_MISUSE, db.Prepare(nullptr, "SELECT 1", -1));
    EXPECT_EQ(SQLITE_MISUSE, db.Exec(nullptr));
}

TEST_F(SQLiteWrapper, OpenOverAnOpenConnectionReleasesItFirst)
{
    std::string path = MakeFile(L"a.db");
    std::string missing = WideToUtf8(m_dir + L"missing.db");
    // The first pass reopens onto a missing file and expects false, the second onto the same file
    // and expects true; comparing next with &path tells which pass it is.
    for (const std::string* next : {&missing, &path}) {
        // Opened first: its statements would wait for the lock below.
        SQLiteDB other;
        ASSERT_TRUE(other.Open(path.c_str(), "", kOpenExisting));
        SQLiteDB holder;
        ASSERT_TRUE(holder.Open(path.c_str(), "", kOpenExisting));
        ASSERT_EQ(SQLITE_OK, holder.Exec("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(holder.InTransaction());

        // The old connection goes, its lock with it, also when the new open fails.
        EXPECT_EQ(next == &path, holder.Open(next->c_str(), "", kOpenExisting));
        // With the exclusive lock still held this insert would answer SQLITE_BUSY.
        EXPECT_EQ(SQLITE_OK, other.Exec("INSERT INTO t VALUES (1, 'a')"));
    }
}

TEST_F(SQLiteWrapper, PassphraseIsRefusedAndTheFileStaysPlain)
{
    std::string path = MakeFile(L"a.db");
    {
        SQLiteDB db;
        ASSERT_TRUE(db.Open(path.c_str(), "", kOpenExisting));
        ASSERT_EQ(SQLITE_OK, db.Exec("INSERT INTO t VALUES (7, 'seven')"));
    }
    // The refused key must neither leave a connection nor touch the file: the plain open below
    // still counts the one row.
    SQLiteDB keyed;
    EXPECT_FALSE(keyed.Open(path.c_str(), "secret", kOpenExisting));
    EXPECT_FALSE(keyed.IsOpen());

    SQLiteDB plain;
    ASSERT_TRUE(plain.Open(path.c_str(), "", kOpenExisting));
    EXPECT_EQ(1, CountRows(plain, "t"));
}

TEST_F(SQLiteWrapper, PrepareFinalizesWhatTheStatementHeld)
{
    SQLiteDB db;
    ASSERT_TRUE(db.Open(MakeFile(L"a.db").c_str(), "", kOpenExisting));
    {
        SQLiteStatement st;
        ASSERT_EQ(SQLITE_OK, db.Prepare(&st, "SELECT 1", -1));
        ASSERT_EQ(SQLITE_OK, db.Prepare(&st, "SELECT 2", -1));
        EXPECT_EQ(SQLITE_ROW, st.Step());
        EXPECT_EQ(2, st.ColumnInt(0));

        // A failed prepare leaves nothing held.
        EXPECT_EQ(SQLITE_ERROR, db.Prepare(&st, "SELEC 3", -1));
        EXPECT_EQ(SQLITE_MISUSE, st.Step());
        EXPECT_EQ(SQLITE_MISUSE, st.BindInt(1, 1));
        EXPECT_EQ(nullptr, st.ColumnText(0));
        // The engine closes only when no statement is left: both were finalized.
        EXPECT_TRUE(db.Close());
    }
}

TEST_F(SQLiteWrapper, CloseFailsWhileAStatementIsLive)
{
    SQLiteDB db;
    ASSERT_TRUE(db.Open(MakeFile(L"a.db").c_str(), "", kOpenExisting));
    {
        SQLiteStatement st;
        ASSERT_EQ(SQLITE_OK, db.Prepare(&st, "SELECT n FROM t", -1));
        // SQLite refuses to close while a statement is unfinalized. The wrapper then keeps its
        // handle, as IsOpen shows, so the close can be tried again once st is gone.
        EXPECT_FALSE(db.Close());
        EXPECT_TRUE(db.IsOpen());
    }
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(SQLiteWrapper, BindStepAndColumnsRoundTrip)
{
    SQLiteDB db;
    ASSERT_TRUE(db.Open(MakeFile(L"a.db").c_str(), "", kOpenExisting));
    SQLiteStatement st;
    const char text[] = "abcdef";
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(SQLITE_OK, db.Prepare(&st, "INSERT INTO t(n, s) VALUES (?, ?)", -1));
        EXPECT_EQ(SQLITE_OK, st.BindInt(1, n * 10));
        EXPECT_EQ(SQLITE_OK, st.BindText(2, text, n));   // the first n bytes only
        EXPECT_EQ(SQLITE_DONE, st.Step());
        // t has no INTEGER PRIMARY KEY, so this is SQLite's own rowid: 1, 2, 3 in the fresh table,
        // while column n gets 10, 20, 30.
        EXPECT_EQ(n, db.LastInsertId());
    }
    ASSERT_EQ(SQLITE_OK, db.Prepare(&st, "INSERT INTO t(n) VALUES (40)", -1));
    EXPECT_EQ(SQLITE_DONE, st.Step());

    ASSERT_EQ(SQLITE_OK, db.Prepare(&st, "SELECT n, s FROM t ORDER BY n", -1));
    const char* expected[] = {"a", "ab", "abc", nullptr};
    for (int row = 0; row < 4; ++row) {
        ASSERT_EQ(SQLITE_ROW, st.Step());
        EXPECT_EQ((row + 1) * 10, st.ColumnInt(0));
        if (expected[row])
            EXPECT_STREQ(expected[row], st.ColumnText(1));
        else
            EXPECT_EQ(nullptr, st.ColumnText(1));   // NULL column
    }
    EXPECT_EQ(SQLITE_DONE, st.Step());

    // n holds 10, 20, 30 and 40, so three rows fall below 35 and are counted.
    ASSERT_EQ(SQLITE_OK, db.Prepare(&st, "UPDATE t SET n = n + 1 WHERE n < 35", -1));
    EXPECT_EQ(SQLITE_DONE, st.Step());
    EXPECT_EQ(3, db.Changes());
}

TEST_F(SQLiteWrapper, ExecPassesRowsToTheCallback)
{
    SQLiteDB db;
    ASSERT_TRUE(db.Open(MakeFile(L"a.db").c_str(), "", kOpenExisting));
    ASSERT_EQ(SQLITE_OK, db.Exec("INSERT INTO t VALUES (1, 'x'); INSERT INTO t VALUES (2, 'y')"));
    std::string seen;
    // A lambda without captures converts to the plain function pointer of a C callback, so the
    // target string travels through arg. It is called once for each row; a return other than 0
    // would make SQLite abort the query.
    auto collect = [](void* arg, int, char** values, char**) {
        *static_cast<std::string*>(arg) += values[0];
        return 0;
    };
    EXPECT_EQ(SQLITE_OK, db.Exec("SELECT s FROM t ORDER BY n", collect, &seen));
    EXPECT_EQ("xy", seen);
    EXPECT_NE(SQLITE_OK, db.Exec("INSERT INTO missing VALUES (1)"));
}

TEST_F(SQLiteWrapper, TransactionWithoutObjectOrConnection)
{
    SQLiteAutoTransaction none(nullptr);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.Begin());
    EXPECT_FALSE(none.Commit());
    EXPECT_FALSE(none.Rollback());
    EXPECT_FALSE(none.IsActive());

    SQLiteDB closed;
    SQLiteAutoTransaction unconnected(&closed);
    EXPECT_TRUE(unconnected.IsActive());     // active although nothing ran
    EXPECT_FALSE(unconnected.Begin());       // already active
    // Commit fails for want of a connection but still clears the active state, which is what lets
    // the next Begin try again.
    EXPECT_FALSE(unconnected.Commit());
    EXPECT_FALSE(unconnected.IsActive());
    EXPECT_FALSE(unconnected.Begin());       // no connection: active, but false
    EXPECT_TRUE(unconnected.IsActive());
}

TEST_F(SQLiteWrapper, TransactionHoldsRowsBackUntilItEnds)
{
    std::string path = MakeFile(L"a.db");
    SQLiteDB db, reader;
    ASSERT_TRUE(db.Open(path.c_str(), "", kOpenExisting));
    ASSERT_TRUE(reader.Open(path.c_str(), "", kOpenExisting));

    {   // Commit
        SQLiteAutoTransaction tx(&db);
        EXPECT_TRUE(tx.IsActive());
        EXPECT_FALSE(tx.Begin());
        ASSERT_EQ(SQLITE_OK, db.Exec("INSERT INTO t VALUES (1, 'a')"));
        // The uncommitted row is visible to db alone; 0 rather than -1 also shows that reading is
        // not blocked yet.
        EXPECT_EQ(0, CountRows(reader, "t"));
        EXPECT_TRUE(tx.Commit());
        EXPECT_FALSE(tx.IsActive());
        EXPECT_EQ(1, CountRows(reader, "t"));
    }
    {   // Leaving the scope ends it with a commit
        SQLiteAutoTransaction tx(&db);
        ASSERT_EQ(SQLITE_OK, db.Exec("INSERT INTO t VALUES (2, 'b')"));
        EXPECT_EQ(1, CountRows(reader, "t"));
    }
    EXPECT_EQ(2, CountRows(reader, "t"));
    {   // Rollback, then a second transaction on the same object
        SQLiteAutoTransaction tx(&db);
        ASSERT_EQ(SQLITE_OK, db.Exec("INSERT INTO t VALUES (3, 'c')"));
        EXPECT_TRUE(tx.Rollback());
        EXPECT_FALSE(tx.IsActive());
        EXPECT_EQ(2, CountRows(db, "t"));

        EXPECT_TRUE(tx.Begin());
        ASSERT_EQ(SQLITE_OK, db.Exec("INSERT INTO t VALUES (4, 'd')"));
        EXPECT_EQ(2, CountRows(reader, "t"));
    }
    // Rows 1, 2 and 4: row 3 was rolled back, and leaving the scope committed row 4.
    EXPECT_EQ(3, CountRows(reader, "t"));
}

TEST_F(SQLiteWrapper, ScopeInsideATransactionIsASavepointOfIt)
{
    std::string path = MakeFile(L"nested.db");
    SQLiteDB db, reader;
    ASSERT_TRUE(db.Open(path.c_str(), "", kOpenExisting));
    ASSERT_TRUE(reader.Open(path.c_str(), "", kOpenExisting));
    {
        SQLiteAutoTransaction outer(&db);
        ASSERT_TRUE(outer.IsStarted());
        ASSERT_EQ(SQLITE_OK, db.Exec("INSERT INTO t VALUES (1, 'outer')"));
        {
            // SQLite does not nest BEGIN, so a scope opened while db is in a transaction works on
            // a savepoint: its rollback undoes row 2 and leaves row 1 in place.
            SQLiteAutoTransaction inner(&db);
            EXPECT_TRUE(inner.IsStarted());
            ASSERT_EQ(SQLITE_OK, db.Exec("INSERT INTO t VALUES (2, 'undone')"));
            EXPECT_TRUE(inner.Rollback());
        }
        {
            SQLiteAutoTransaction inner(&db);
            ASSERT_EQ(SQLITE_OK, db.Exec("INSERT INTO t VALUES (3, 'kept')"));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(db.InTransaction()) << "an inner scope ended the outer transaction";
        // The inner commit only releases its savepoint; nothing reaches the reader until outer
        // ends, while db itself sees rows 1 and 3.
        EXPECT_EQ(0, CountRows(reader, "t"));
        EXPECT_EQ(2, CountRows(db, "t"));
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(2, CountRows(reader, "t"));
}

TEST(Utf8Conversion, RoundTripsEveryPlane)
{
    struct Case { const wchar_t* wide; const char* utf8; };
    // The texts need one, two, three and four UTF-8 bytes a character. With the 16-bit wchar_t of
    // Windows the last one is a surrogate pair, which must become a single four-byte sequence.
    const Case cases[] = {
        {L"", ""},
        {L"report_rate", "report_rate"},
        {L"\u00e9", "\xc3\xa9"},
        {L"\u914d\u7f6e\u65b9\u6848", "\xe9\x85\x8d\xe7\xbd\xae\xe6\x96\xb9\xe6\xa1\x88"},   // 配置方案
        {L"\U0001F600x", "\xf0\x9f\x98\x80x"},   // outside the Basic Multilingual Plane
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.utf8), WideToUtf8(c.wide));
        EXPECT_EQ(CString(c.wide), Utf8ToWide(c.utf8));
    }
}

TEST(Utf8Conversion, StopsAtNulAndAnswersEmptyForNothing)
{
    EXPECT_TRUE(Utf8ToWide(nullptr).IsEmpty());
    EXPECT_TRUE(WideToUtf8(nullptr).empty());
    const wchar_t wide[] = L"ab\0cd";
    EXPECT_EQ("ab", WideToUtf8(wide));
    const char utf8[] = "ab\0cd";
    EXPECT_EQ(CString(L"ab"), Utf8ToWide(utf8));
}

TEST(Utf8Conversion, LongTextsConvertWhole)
{
    // Lengths just around 128 and well above it. Half the characters take three bytes, so 128 of
    // them make 64 * 3 + 64 = 256 bytes: the two sides differ in length.
    for (int length : {127, 128, 129, 300}) {
        std::wstring wide;
        std::string utf8;
        for (int i = 0; i < length; ++i) {
            wide += (i % 2) ? L'a' : L'\u914d';
            utf8 += (i % 2) ? "a" : "\xe9\x85\x8d";
        }
        EXPECT_EQ(utf8, WideToUtf8(wide.c_str())) << length;
        EXPECT_EQ(CString(wide), Utf8ToWide(utf8.c_str())) << length;
    }
}

} // namespace
