/*
 * Checks how key assignments are stored, replaced, cleared and read back, for the keyboard and the
 * mouse, and how the extra data rows for keys are kept. Storing goes through SetKeyBinding or
 * SetMouseKeyBinding, which first remove the row of the same key and then insert the new one if it
 * carries a value. Tests of behaviour common to both tables loop over kBindingTables; separate
 * tests show where the two differ, in key code 0 and in the layer used for reading. All of them
 * work on the fixture's fresh database, so expected ids start at 1.
 */
#include "DeviceDataDBFixture.h"

namespace {

// Fields that are not passed in get recognisable values, for example layout_value 1004 for key 4,
// so that mixed-up columns show. With value and value2 both 0 the row means "clear this key"; the
// fixed 77 in macro_value3 does not count as a value.
KeyMacroRow Binding(int profile, int fn_layer, int key_code, int macro_type, int value, int value2 = 0)
{
    KeyMacroRow row;
    row.profile = profile;
    row.fn_layer = fn_layer;
    row.key_code = key_code;
    row.layout_value = key_code + 1000;
    row.layout_desc = L"layout";
    row.macro_type = macro_type;
    row.macro_value = value;
    row.macro_value2 = value2;
    row.macro_value3 = 77;
    // Holds a character outside ASCII, so the text has to survive the way into the database and
    // back.
    row.macro_desc = L"\u5b8f desc";
    return row;
}

// The keyboard's and the mouse's assignment tables, with the operation that
// stores into each.
struct BindingTable { const char* table; int (DeviceDataDB::*set)(const KeyMacroRow&); };
// The operations are member pointers, called as (m_db.*c.set)(row), so one loop body serves both
// tables.
const BindingTable kBindingTables[] = {
    {"t_key_macro_data", &DeviceDataDB::SetKeyBinding},
    {"t_mousekey_macro_data", &DeviceDataDB::SetMouseKeyBinding},
};

TEST_F(DeviceDataDBTest, KeyBindingIsStoredWholeAndReadBack)
{
    KeyMacroRow stored = Binding(1, 2, 4, 3, 11, 12);
    stored.key_id = 500;   // not used: the table gives the id
    int id = m_db.SetKeyBinding(stored);
    EXPECT_EQ(1, id);

    KeyMacroRow read;
    ASSERT_TRUE(m_db.GetKeyBinding(1, 2, 4, read));
    EXPECT_EQ(id, read.key_id);
    EXPECT_EQ(1, read.profile);
    EXPECT_EQ(2, read.fn_layer);
    EXPECT_EQ(4, read.key_code);
    EXPECT_EQ(1004, read.layout_value);
    EXPECT_EQ(CString(L"layout"), read.layout_desc);
    EXPECT_EQ(3, read.macro_type);
    EXPECT_EQ(11, read.macro_value);
    EXPECT_EQ(12, read.macro_value2);
    EXPECT_EQ(77, read.macro_value3);
    EXPECT_EQ(CString(L"\u5b8f desc"), read.macro_desc);
}

TEST_F(DeviceDataDBTest, StoringABindingReplacesTheKeysRow)
{
    for (const BindingTable& c : kBindingTables) {
        SCOPED_TRACE(c.table);
        // The first two calls name the same profile, layer and key, so the second replaces the
        // first; key 210 gets a row of its own.
        int first = (m_db.*c.set)(Binding(1, 0, 209, 2, 4));
        int second = (m_db.*c.set)(Binding(1, 0, 209, 5, 208));
        int other = (m_db.*c.set)(Binding(1, 0, 210, 5, 208));
        EXPECT_GT(first, 0);
        // A replacement is a new row with a higher id, so a key_id kept from before no longer
        // finds the binding.
        EXPECT_GT(second, first);
        EXPECT_GT(other, second);
        std::string sql = std::string("SELECT macro_value FROM ") + c.table + " WHERE key_code = 209";
        EXPECT_EQ(std::vector<std::string>{"208"}, QueryTexts(sql.c_str()));

        // Without values the key goes back to its default function: no row.
        EXPECT_EQ(0, (m_db.*c.set)(Binding(1, 0, 209, 5, 0, 0)));
        sql = std::string("SELECT count(*) FROM ") + c.table;
        // Only the row of key 210 is left.
        EXPECT_EQ(1, QueryInt(sql.c_str()));
        // macro_value2 alone keeps a row.
        EXPECT_GT((m_db.*c.set)(Binding(1, 0, 209, 7, 0, 3)), 0);
        EXPECT_EQ(2, QueryInt(sql.c_str()));
    }
}

// A new assignment that cannot be stored leaves the old one in place: the
// delete and the insert are one transaction.
TEST_F(DeviceDataDBTest, AFailedInsertKeepsTheOldBinding)
{
    for (const BindingTable& c : kBindingTables) {
        SCOPED_TRACE(c.table);
        const int old = (m_db.*c.set)(Binding(1, 0, 4, 2, 0x05));
        ASSERT_GT(old, 0);
        // From here on an insert with the value 6 fails, which happens after the old row has been
        // deleted within the same transaction.
        PoisonInserts(c.table, "macro_value", 0x06);

        EXPECT_EQ(0, (m_db.*c.set)(Binding(1, 0, 4, 2, 0x06)));
        // The id is read along with the value: the same id shows that the delete was rolled back,
        // not that a copy was inserted.
        const std::string sql = std::string("SELECT key_id, macro_value FROM ") + c.table + " WHERE key_code = 4";
        SQLiteStatement st;
        ASSERT_EQ(0, m_db.m_db.Prepare(&st, sql.c_str(), -1));
        ASSERT_EQ(100, st.Step()) << "the old assignment was lost";
        EXPECT_EQ(old, st.ColumnInt(0));
        EXPECT_EQ(0x05, st.ColumnInt(1));
        EXPECT_NE(100, st.Step());

        // A deliberate clear still clears.
        EXPECT_EQ(0, (m_db.*c.set)(Binding(1, 0, 4, 2, 0, 0)));
        // The setter answers 0 both for a failure and for a clear, so only the table can tell them
        // apart. A clear inserts nothing and does not set off the trigger.
        EXPECT_EQ(0, QueryInt((std::string("SELECT count(*) FROM ") + c.table).c_str()));
    }
}

TEST_F(DeviceDataDBTest, KeyCodeZeroIsRefusedOnTheKeyboardOnly)
{
    // Put in by SQL because SetKeyBinding does not accept this key. The row still being there
    // afterwards shows that the refusal comes before the delete.
    ASSERT_EQ(0, Exec("INSERT INTO t_key_macro_data(profile, fn_layer, key_code, macro_value) VALUES (1, 0, 0, 9)"));
    EXPECT_EQ(0, m_db.SetKeyBinding(Binding(1, 0, 0, 2, 4)));
    EXPECT_EQ(std::vector<std::string>{"9"}, QueryTexts("SELECT macro_value FROM t_key_macro_data"));

    EXPECT_GT(m_db.SetMouseKeyBinding(Binding(1, 0, 0, 2, 4)), 0);
    KeyMacroRow read;
    EXPECT_TRUE(m_db.GetMouseKeyBinding(1, 0, 0, read));
    EXPECT_EQ(4, read.macro_value);
}

TEST_F(DeviceDataDBTest, MissingBindingLeavesTheRecordAsItWas)
{
    // Filled with other values beforehand: a miss writes nothing, so a caller who reuses a record
    // must look at the return value.
    KeyMacroRow read = Binding(8, 8, 8, 8, 8);
    EXPECT_FALSE(m_db.GetKeyBinding(1, 0, 4, read));
    EXPECT_FALSE(m_db.GetMouseKeyBinding(1, 0, 4, read));
    EXPECT_EQ(8, read.profile);
    EXPECT_EQ(CString(L"layout"), read.layout_desc);
}

TEST_F(DeviceDataDBTest, KeyboardBindingsAreListedPerProfileAndLayer)
{
    m_db.SetKeyBinding(Binding(1, 0, 4, 2, 5));
    m_db.SetKeyBinding(Binding(1, 1, 5, 2, 6));
    m_db.SetKeyBinding(Binding(2, 0, 6, 2, 7));
    m_db.SetKeyBinding(Binding(1, 0, 7, 2, 8));

    // The list starts with a row and is then reused; each call replaces its contents instead of
    // adding to them.
    std::vector<KeyMacroRow*> rows{new KeyMacroRow};
    ASSERT_EQ(2, m_db.GetKeyBindings(1, 0, rows));
    EXPECT_EQ(4, rows[0]->key_code);
    EXPECT_EQ(7, rows[1]->key_code);
    ASSERT_EQ(1, m_db.GetKeyBindings(1, 1, rows));
    EXPECT_EQ(5, rows[0]->key_code);
    EXPECT_EQ(0, m_db.GetKeyBindings(3, 0, rows));
    EXPECT_TRUE(rows.empty());
}

TEST_F(DeviceDataDBTest, MouseBindingsAreReadFromLayerZeroOnly)
{
    m_db.SetMouseKeyBinding(Binding(1, 0, 208, 5, 209));
    m_db.SetMouseKeyBinding(Binding(1, 1, 210, 5, 211));   // stored, never read back

    KeyMacroRow read;
    // Layer 2 is asked for, and the row of layer 0 answers.
    EXPECT_TRUE(m_db.GetMouseKeyBinding(1, 2, 208, read));
    EXPECT_EQ(209, read.macro_value);
    EXPECT_FALSE(m_db.GetMouseKeyBinding(1, 1, 210, read));

    std::vector<KeyMacroRow*> rows;
    ASSERT_EQ(1, m_db.GetMouseKeyBindings(1, 1, rows));
    EXPECT_EQ(208, rows[0]->key_code);
    DeleteRows(rows);
}

TEST_F(DeviceDataDBTest, KeyOtherDataRoundTripsAndAMissingRowIsFalse)
{
    int id = m_db.InsertKeyOtherData(L"Notepad", L"C:\\Windows\\notepad.exe", 2);
    EXPECT_EQ(1, id);
    EXPECT_EQ(2, m_db.InsertKeyOtherData(L"", L"https://example.invalid/\u914d", 3));

    CString desc, param;
    int type = 0;
    EXPECT_TRUE(m_db.GetKeyOtherData(id, desc, param, type));
    EXPECT_EQ(CString(L"Notepad"), desc);
    EXPECT_EQ(CString(L"C:\\Windows\\notepad.exe"), param);
    EXPECT_EQ(2, type);

    // Unlike reading a setting, which empties the text on failure, a missing row here leaves all
    // three outputs as they were.
    desc = L"kept";
    param = L"kept";
    type = 42;
    EXPECT_FALSE(m_db.GetKeyOtherData(99, desc, param, type));
    EXPECT_EQ(CString(L"kept"), desc);
    EXPECT_EQ(CString(L"kept"), param);
    EXPECT_EQ(42, type);
}

} // namespace
