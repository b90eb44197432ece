/*
 * Runs the macro operations of DeviceDataDB against the fixture's database: macros, their recorded
 * steps, and the key and mouse-button assignments that play them. Small builders make the rows, a
 * test stores them through m_db, and the outcome is checked both by reading back through the class
 * and by direct SQL, so a read error cannot hide a store error. Failure tests first make chosen
 * inserts or deletes fail, then check which rows are left. Several checks use literal ids such as
 * 1 and 2, which hold only while each test starts with empty tables.
 */
#include "DeviceDataDBFixture.h"

namespace {

MacroRecordRow Step(int macro_id, int record_index, int type = 2, const wchar_t* desc = L"A")
{
    MacroRecordRow row;
    row.macro_id = macro_id;
    row.type = type;
    row.extra = 55;   // not stored
    row.record_index = record_index;
    // Value and delay are derived from the index, so a step read back in the wrong place shows up:
    // index 3 gives 0x44 and a delay of 30.
    row.value = 0x41 + record_index;
    row.delay_time = 10 * record_index;
    row.desc = desc;
    return row;
}

std::vector<MacroRecordRow> Steps(int macro_id, int count)
{
    std::vector<MacroRecordRow> rows;
    // Indexes start at 1, so Steps(2, 3) makes 1, 2 and 3. Tests that make the insert of one index
    // fail rely on this.
    for (int i = 0; i < count; ++i)
        rows.push_back(Step(macro_id, i + 1));
    return rows;
}

// An assignment plays a macro when macro_type is 3, and macro_value then holds the macro's id. The
// same row form serves keyboard keys and mouse buttons; the setter called decides the table.
KeyMacroRow PlaysMacro(int key_code, int macro_id)
{
    KeyMacroRow row;
    row.profile = 1;
    row.key_code = key_code;
    row.macro_type = 3;
    row.macro_value = macro_id;
    return row;
}

std::string CountWhere(const char* table, const char* where)
{
    return std::string("SELECT count(*) FROM ") + table + " WHERE " + where;
}

TEST_F(DeviceDataDBTest, AddMacroStoresTheDefaultOptions)
{
    int id = m_db.AddMacro(L"Macro1");
    EXPECT_EQ(1, id);
    MacroRow read;
    ASSERT_TRUE(m_db.GetMacro(id, read));
    EXPECT_EQ(id, read.macro_id);
    EXPECT_EQ(CString(L"Macro1"), read.name);
    EXPECT_EQ(1, read.play_times);
    EXPECT_EQ(1, read.delay_type);
    EXPECT_EQ(0, read.delay_time);
    EXPECT_EQ(0, read.link_count);
    EXPECT_EQ(0, read.loop_type);
    int times = 0;
    EXPECT_TRUE(m_db.GetMacroPlayTimes(id, times));
    EXPECT_EQ(1, times);
    EXPECT_FALSE(m_db.GetMacroPlayTimes(9, times));
}

TEST_F(DeviceDataDBTest, InsertedMacroIsReadBackByColumn)
{
    MacroRow row;
    // The id given by the caller is ignored: the row goes into an empty table and gets 1, not 77.
    row.macro_id = 77;
    row.name = L"Imported";
    row.link_count = 2;
    row.play_times = 3;
    row.delay_type = 4;
    row.delay_time = 5;
    row.loop_type = 16;
    EXPECT_EQ(1, m_db.InsertMacro(row));
    m_db.AddMacro(L"Second");

    // The vector starts with one old record. GetMacros has to replace it; if it appended, rows[0]
    // would be the blank record instead of "Imported".
    std::vector<MacroRow*> rows{new MacroRow};
    ASSERT_EQ(2, m_db.GetMacros(rows));
    EXPECT_EQ(1, rows[0]->macro_id);
    EXPECT_EQ(CString(L"Imported"), rows[0]->name);
    EXPECT_EQ(2, rows[0]->link_count);
    EXPECT_EQ(3, rows[0]->play_times);
    EXPECT_EQ(4, rows[0]->delay_type);
    EXPECT_EQ(5, rows[0]->delay_time);
    EXPECT_EQ(16, rows[0]->loop_type);
    EXPECT_EQ(CString(L"Second"), rows[1]->name);
    DeleteRows(rows);
}

TEST_F(DeviceDataDBTest, RenameAndOptionsLeaveTheRestOfTheMacro)
{
    MacroRow row;
    row.name = L"M";
    row.link_count = 6;
    int id = m_db.InsertMacro(row);
    EXPECT_TRUE(m_db.RenameMacro(id, L"Renamed"));

    MacroRow change;
    // Name and link_count are filled with values that must not be stored. After the update the
    // macro still has "Renamed" and 6, so only the four play options are written.
    change.macro_id = id;
    change.name = L"ignored";
    change.link_count = 9;
    change.play_times = 5;
    change.delay_type = 3;
    change.delay_time = 250;
    change.loop_type = 32;
    EXPECT_TRUE(m_db.UpdateMacroOptions(change));

    MacroRow read;
    ASSERT_TRUE(m_db.GetMacro(id, read));
    EXPECT_EQ(CString(L"Renamed"), read.name);
    EXPECT_EQ(6, read.link_count);
    EXPECT_EQ(5, read.play_times);
    EXPECT_EQ(3, read.delay_type);
    EXPECT_EQ(250, read.delay_time);
    EXPECT_EQ(32, read.loop_type);
}

TEST_F(DeviceDataDBTest, StepsAreReadInRecordIndexOrder)
{
    int macro = m_db.AddMacro(L"M");
    for (int index : {3, 1, 2})
        EXPECT_GT(m_db.InsertMacroRecord(Step(macro, index, 3, L"\u952e")), 0);
    // A step of another macro with the lowest index: without the filter on macro_id it would come
    // first and make the count 4.
    m_db.InsertMacroRecord(Step(macro + 1, 0));

    std::vector<MacroRecordRow*> rows;
    ASSERT_EQ(3, m_db.GetMacroRecords(macro, rows));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(i + 1, rows[i]->record_index);
        EXPECT_EQ(macro, rows[i]->macro_id);
        EXPECT_EQ(3, rows[i]->type);
        // Step sets extra to 55, but the value that comes back is 0.
        EXPECT_EQ(0, rows[i]->extra);
        EXPECT_EQ(0x41 + i + 1, rows[i]->value);
        EXPECT_EQ(10 * (i + 1), rows[i]->delay_time);
        EXPECT_EQ(CString(L"\u952e"), rows[i]->desc);
    }
    // Inserted as 3, 1, 2: the table order differs.
    EXPECT_EQ(2, rows[0]->record_id);
    // Index 3 was inserted first and so has record id 1, while index 1 was inserted second and has
    // record id 2.
    EXPECT_EQ(1, rows[2]->record_id);
    DeleteRows(rows);
}

TEST_F(DeviceDataDBTest, InsertMacroRecordsAnswersTheRowsStored)
{
    EXPECT_EQ(0, m_db.InsertMacroRecords({}));
    EXPECT_EQ(1000, m_db.InsertMacroRecords(Steps(1, 1000)));
    EXPECT_EQ(1000, QueryInt("SELECT count(*) FROM t_macrorecord"));

    PoisonInserts("t_macrorecord", "record_index", 2);
    // The insert of index 2 fails, but indexes 1 and 3 stay. This call is not all or nothing; a
    // caller must compare the answer with the number of steps it passed. ReplaceMacroRecords
    // behaves differently, as the next test shows.
    EXPECT_EQ(2, m_db.InsertMacroRecords(Steps(2, 3)));
    EXPECT_EQ(2, QueryInt("SELECT count(*) FROM t_macrorecord WHERE macro_id = 2"));
}

TEST_F(DeviceDataDBTest, ReplaceMacroRecordsStoresAllOrKeepsTheOld)
{
    m_db.InsertMacroRecords(Steps(1, 4));
    m_db.InsertMacroRecords(Steps(2, 2));

    EXPECT_TRUE(m_db.ReplaceMacroRecords(1, Steps(9, 6)));   // stored under macro 1
    EXPECT_EQ(6, QueryInt("SELECT count(*) FROM t_macrorecord WHERE macro_id = 1"));
    EXPECT_EQ(2, QueryInt("SELECT count(*) FROM t_macrorecord WHERE macro_id = 2"));

    PoisonInserts("t_macrorecord", "record_index", 3);
    // The new steps fail at index 3 of 5. Macro 2 must keep its two old steps and none of the new
    // ones.
    EXPECT_FALSE(m_db.ReplaceMacroRecords(2, Steps(2, 5)));
    EXPECT_EQ(2, QueryInt("SELECT count(*) FROM t_macrorecord WHERE macro_id = 2"));
    EXPECT_TRUE(m_db.DeleteMacroRecords(2));
    EXPECT_EQ(0, QueryInt("SELECT count(*) FROM t_macrorecord WHERE macro_id = 2"));
}

TEST_F(DeviceDataDBTest, DeleteMacroRemovesItsStepsAndEveryAssignmentThatPlaysIt)
{
    int doomed = m_db.AddMacro(L"Doomed");
    int kept = m_db.AddMacro(L"Kept");
    m_db.InsertMacroRecords(Steps(doomed, 3));
    m_db.InsertMacroRecords(Steps(kept, 2));
    m_db.SetKeyBinding(PlaysMacro(4, doomed));
    m_db.SetKeyBinding(PlaysMacro(5, kept));
    m_db.SetMouseKeyBinding(PlaysMacro(208, doomed));
    m_db.SetMouseKeyBinding(PlaysMacro(209, kept));
    // The value equals the doomed macro's id, but the type is not 3, so key 6 must survive. A
    // delete that matched on macro_value alone would remove it.
    KeyMacroRow plainKey = PlaysMacro(6, doomed);
    plainKey.macro_type = 2;   // a plain key whose code equals the id
    m_db.SetKeyBinding(plainKey);

    EXPECT_TRUE(m_db.DeleteMacro(doomed));
    MacroRow read;
    EXPECT_FALSE(m_db.GetMacro(doomed, read));
    EXPECT_TRUE(m_db.GetMacro(kept, read));
    EXPECT_EQ(0, QueryInt(CountWhere("t_macrorecord", "macro_id = 1").c_str()));
    EXPECT_EQ(2, QueryInt(CountWhere("t_macrorecord", "macro_id = 2").c_str()));
    EXPECT_EQ(std::vector<std::string>({"5", "6"}),
              QueryTexts("SELECT key_code FROM t_key_macro_data ORDER BY key_code"));
    EXPECT_EQ(std::vector<std::string>{"209"}, QueryTexts("SELECT key_code FROM t_mousekey_macro_data"));

    // True here means that nothing failed, not that a macro was removed.
    EXPECT_TRUE(m_db.DeleteMacro(99));   // no such macro
}

TEST_F(DeviceDataDBTest, DeleteMacroThatFailsPartWayDeletesNothing)
{
    int macro = m_db.AddMacro(L"M");
    m_db.InsertMacroRecords(Steps(macro, 3));
    m_db.SetKeyBinding(PlaysMacro(4, macro));
    m_db.SetMouseKeyBinding(PlaysMacro(208, macro));
    // The trigger fires for each row about to be deleted, so the mouse assignment stored above is
    // needed for the delete to fail at all.
    ASSERT_EQ(0, Exec("CREATE TRIGGER poison BEFORE DELETE ON t_mousekey_macro_data "
                      "BEGIN SELECT RAISE(ABORT, 'poisoned'); END"));

    EXPECT_FALSE(m_db.DeleteMacro(macro));
    MacroRow read;
    EXPECT_TRUE(m_db.GetMacro(macro, read));
    EXPECT_EQ(3, QueryInt("SELECT count(*) FROM t_macrorecord"));
    EXPECT_EQ(1, QueryInt("SELECT count(*) FROM t_key_macro_data"));
    EXPECT_EQ(1, QueryInt("SELECT count(*) FROM t_mousekey_macro_data"));
}

// A caller may hold a transaction of its own on the connection while it calls
// the operations: each operation stays all or nothing inside it, and the
// caller's transaction stays the caller's to commit or roll back.
TEST_F(DeviceDataDBTest, OperationsInsideACallersTransactionLeaveItToTheCaller)
{
    m_db.InsertMacroRecords(Steps(1, 4));
    PoisonInserts("t_macrorecord", "record_index", 3);

    struct Case { const char* name; bool replaceSucceeds; const char* end; int profiles; int steps; };
    const Case cases[] = {
        // The operation's own commit must not commit the caller's work.
        {"commit inside, caller rolls back", true, "ROLLBACK", 0, 4},
        // The operation's own rollback must not undo the caller's work.
        {"rollback inside, caller commits", false, "COMMIT", 1, 4},
        {"commit inside, caller commits", true, "COMMIT", 1, 2},
    };
    // The steps of macro 1 carry over from case to case. The first two cases leave the original 4,
    // and the one that changes them for good comes last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, Exec("BEGIN"));
        ProfileRow profile;
        profile.name = L"caller's";
        ASSERT_GT(m_db.InsertProfile(profile), 0);
        // Two steps stay below the failing index 3 and succeed; five reach it and fail.
        EXPECT_EQ(c.replaceSucceeds, m_db.ReplaceMacroRecords(1, Steps(1, c.replaceSucceeds ? 2 : 5)));
        // SQLite refuses COMMIT and ROLLBACK when no transaction is open, so a result other than 0
        // shows that the operation closed the caller's.
        EXPECT_EQ(0, Exec(c.end)) << "the caller's transaction was ended by the operation";
        EXPECT_EQ(c.profiles, QueryInt("SELECT count(*) FROM t_profile_data"));
        EXPECT_EQ(c.steps, QueryInt("SELECT count(*) FROM t_macrorecord WHERE macro_id = 1"));
        // Removes the profile that a committed case left, so that the next case counts from zero.
        Exec("DELETE FROM t_profile_data");
    }
}

} // namespace
