/*
 * Exercises the life of the settings file: creating it, reopening it, adding missing tables,
 * wiping it and refusing it, and what the operations answer when there is no connection. Most
 * tests use the fixture's m_db, which SetUp has already opened in a fresh folder; tests that need
 * an unusual starting state prepare a folder of their own and open a local DeviceDataDB there.
 * Results are checked with SQL on the object's own connection or through separate SQLiteDB
 * connections to the same file. LockedFileTest has its own fixture, in which a second connection
 * holds a lock before the tested Open runs.
 */
#include "DeviceDataDBFixture.h"

#include <set>
#include <thread>
#include <utility>

#include "SQLiteDB.h"
#include "Utf8Conversion.h"

namespace {

// Ten tables and nine indexes. The tests compare this set as a whole with what the file holds, so
// an object that is missing and one that is extra both fail; a change to the schema has to be
// entered here as well.
const std::set<std::pair<std::string, std::string>> kSchemaObjects = {
    {"table", "t_configdata"},          {"table", "t_profile_data"},
    {"table", "t_key_macro_data"},      {"table", "t_mousekey_macro_data"},
    {"table", "t_key_otherdata"},       {"table", "t_macro_data"},
    {"table", "t_macrorecord"},         {"table", "t_light_data"},
    {"table", "t_key_light_data"},      {"table", "t_musiclayer_data"},
    {"index", "profileindex"},          {"index", "keyindex"},
    {"index", "mousekeyindex"},         {"index", "otheridindex"},
    {"index", "macroidindex"},          {"index", "macrorecordindex"},
    {"index", "lightindex"},            {"index", "keylightindex"},
    {"index", "musiclayerindex"},
};

// Reads the schema back as (type, name) pairs. A set is used so that the order in which the
// objects were created does not matter.
std::set<std::pair<std::string, std::string>> SchemaObjects(SQLiteDB& db)
{
    std::set<std::pair<std::string, std::string>> out;
    SQLiteStatement st;
    // The filter leaves out SQLite's internal objects, such as the sqlite_sequence table it makes
    // for AUTOINCREMENT columns.
    db.Prepare(&st, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", -1);
    // 100 is SQLite's code for a row being ready. An error ends the loop just as the last row
    // does, and then shows up as missing objects in the caller's comparison.
    while (st.Step() == 100)
        out.emplace(st.ColumnText(0), st.ColumnText(1));
    return out;
}

// The connection and the flag are changed together: with m_opened left true, the object would
// claim a connection that is already closed.
void CloseLikeTheOwner(DeviceDataDB& db)
{
    if (db.m_opened) {
        db.m_db.Close();
        db.m_opened = false;
    }
}

// Puts one row into every table of the file.
void FillEveryTable(DeviceDataDB& db)
{
    ProfileRow profile;
    profile.name = L"P";
    // A failed ASSERT returns from this helper only; the calling test goes on with its tables
    // partly filled.
    ASSERT_GT(db.InsertProfile(profile), 0);
    db.InsertDefaultConfig(1);
    KeyMacroRow key;
    key.profile = 1;
    // Both values must be non-zero here. The keyboard table refuses key code 0, and a binding
    // without values clears the key and answers 0, so either would fail the checks below.
    key.key_code = 4;
    key.macro_value = 5;
    ASSERT_GT(db.SetKeyBinding(key), 0);
    ASSERT_GT(db.SetMouseKeyBinding(key), 0);
    ASSERT_GT(db.InsertKeyOtherData(L"d", L"p", 1), 0);
    LightRow light;
    light.profile = 1;
    ASSERT_GT(db.InsertLightMode(light), 0);
    KeyLightRow keyLight;
    // The light row above is the first in its table and so has the id 1. InsertKeyLights answers
    // the number of rows stored, not an id.
    keyLight.light_id = 1;
    ASSERT_EQ(1, db.InsertKeyLights({keyLight}));
    ASSERT_GT(db.InsertMusicLayer(1, L"m"), 0);
    // AddMacro answers the new macro's id, which ties the recorded step below to it.
    int macro = db.AddMacro(L"Macro1");
    ASSERT_GT(macro, 0);
    MacroRecordRow step;
    step.macro_id = macro;
    ASSERT_GT(db.InsertMacroRecord(step), 0);
}

TEST_F(DeviceDataDBTest, FirstOpenCreatesTheFileWithTheWholeSchema)
{
    EXPECT_TRUE(m_db.m_opened);
    EXPECT_TRUE(FileExistsW(m_dir + L"db\\Test_data_v6.db"));
    EXPECT_EQ(WideToUtf8(m_dir + L"db\\Test_data_v6.db"), m_db.m_path);
    EXPECT_EQ(kSchemaObjects, SchemaObjects(m_db.m_db));
}

TEST_F(DeviceDataDBTest, ReopenKeepsTheRows)
{
    FillEveryTable(m_db);
    CloseLikeTheOwner(m_db);
    EXPECT_FALSE(m_db.m_db.IsOpen());

    ASSERT_TRUE(m_db.Open(m_dir.Path(), L"Test"));
    EXPECT_TRUE(m_db.m_opened);
    CString name;
    EXPECT_TRUE(m_db.GetProfileName(1, name));
    EXPECT_EQ(CString(L"P"), name);
    // These are the 54 default settings FillEveryTable stored for profile 1. A higher count would
    // mean that opening an existing file adds the defaults again.
    EXPECT_EQ(54, QueryInt("SELECT count(*) FROM t_configdata"));
}

// A second Open on a connected object answers true without switching files, even when it is given
// another folder.
TEST_F(DeviceDataDBTest, OpenWhileOpenKeepsTheConnection)
{
    TempFolder other(L"db");
    {
        // Creates the second file with its tables, so that the count made there later answers 0
        // instead of failing on a missing table.
        DeviceDataDB creator;
        ASSERT_TRUE(creator.Open(other.Path(), L"Test"));
    }
    ASSERT_TRUE(m_db.Open(other.Path(), L"Test"));
    ProfileRow profile;
    ASSERT_EQ(1, m_db.InsertProfile(profile));

    // The row went into the first file, on which the connection stayed.
    SQLiteDB first, second;
    ASSERT_TRUE(first.Open(WideToUtf8(m_dir + L"db\\Test_data_v6.db").c_str(), "", 0x10002));
    ASSERT_TRUE(second.Open(WideToUtf8(other + L"db\\Test_data_v6.db").c_str(), "", 0x10002));
    SQLiteStatement st;
    first.Prepare(&st, "SELECT count(*) FROM t_profile_data", -1);
    // A count(*) query gives one row even for an empty table, so 100 is expected for both files.
    ASSERT_EQ(100, st.Step());
    EXPECT_EQ(1, st.ColumnInt(0));
    second.Prepare(&st, "SELECT count(*) FROM t_profile_data", -1);
    ASSERT_EQ(100, st.Step());
    EXPECT_EQ(0, st.ColumnInt(0));
}

TEST_F(DeviceDataDBTest, ExistingFileWithoutSomeTablesGetsThem)
{
    // The setup SQL runs before the tested Open; null leaves the file at zero bytes. It also
    // decides whether a report_rate is expected afterwards.
    struct Case { const char* name; const char* setup; };
    const Case cases[] = {
        {"empty file", nullptr},
        {"settings only",
         "CREATE TABLE t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, key TEXT, value TEXT);"
         "INSERT INTO t_configdata(profile, key, value) VALUES (1, 'report_rate', '3');"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir(L"db");
        CString path = dir + L"db\\Test_data_v6.db";
        // SQLite takes a file of zero length for an empty database, so this case must end with the
        // full schema, as a new file does.
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
        if (c.setup) {
            SQLiteDB raw;
            ASSERT_TRUE(raw.Open(WideToUtf8(path).c_str(), "", 0x10002));
            ASSERT_EQ(0, raw.Exec(c.setup));
        }

        DeviceDataDB db;
        ASSERT_TRUE(db.Open(dir.Path(), L"Test"));
        EXPECT_EQ(kSchemaObjects, SchemaObjects(db.m_db));
        ProfileRow profile;
        // Both tables were just added and are empty, so their first rows get the id 1.
        EXPECT_EQ(1, db.InsertProfile(profile));
        EXPECT_EQ(1, db.AddMacro(L"M"));
        CString value;
        // The prepared row holds 3 while the default would be 2, so reading 3 shows that the old
        // row survived. In the empty file nothing is found: Open adds tables but no default
        // settings.
        EXPECT_EQ(c.setup != nullptr, db.GetConfigValue(1, L"report_rate", value));
        EXPECT_EQ(CString(c.setup ? L"3" : L""), value);
    }
}

TEST_F(DeviceDataDBTest, FileThatIsNoDatabaseIsNotOpened)
{
    TempFolder dir(L"db");
    // Share mode 0 keeps everyone else from opening the file while this handle exists. It has to
    // be closed before the tested Open, which would otherwise fail because of the sharing and not
    // because of the contents.
    HANDLE file = CreateFileW(dir + L"db\\Test_data_v6.db", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    const char junk[] = "this is not an SQLite file, but long enough to be read as a header....................";
    DWORD written = 0;
    WriteFile(file, junk, sizeof junk, &written, nullptr);
    CloseHandle(file);

    DeviceDataDB db;
    // SQLite looks at the contents only when a statement first needs them, so the connection can
    // exist before the file is found unusable. The checks below require that Open does not leave
    // it behind.
    EXPECT_FALSE(db.Open(dir.Path(), L"Test"));
    EXPECT_FALSE(db.m_opened);
    EXPECT_FALSE(db.m_db.IsOpen());
}

// Another program (a second instance, a backup) holds the file locked while
// the settings are opened.
class LockedFileTest : public ::testing::Test
{
protected:
    // The file gets its full schema first, so the lock is the one obstacle the tested Open meets.
    void SetUp() override
    {
        DeviceDataDB creator;
        ASSERT_TRUE(creator.Open(m_dir.Path(), L"Test"));
        // Closed by hand because creator lives until SetUp ends; m_holder is then the only
        // connection when it takes its lock.
        creator.m_db.Close();
        ASSERT_TRUE(m_holder.Open(WideToUtf8(m_dir + L"db\\Test_data_v6.db").c_str(), "", 0x10002));
        // EXCLUSIVE takes the lock at once, not at the first write, and keeps it until the COMMIT.
        ASSERT_EQ(0, m_holder.Exec("BEGIN EXCLUSIVE"));
    }
    void TearDown() override
    {
        // Destroying a std::thread that is still joinable ends the program, and the thread uses
        // m_holder, so it must finish before the members go. In a test without ReleaseAfter there
        // is nothing to join.
        if (m_releaser.joinable())
            m_releaser.join();
    }

    // Ends the holder's lock from another thread after `ms`.
    void ReleaseAfter(DWORD ms)
    {
        m_releaser = std::thread([this, ms] {
            Sleep(ms);
            m_holder.Exec("COMMIT");
        });
    }

    // Declared first and so destroyed last, after m_holder has been destroyed.
    TempFolder m_dir{L"db"};
    SQLiteDB m_holder;
    std::thread m_releaser;
};

TEST_F(LockedFileTest, AMomentaryLockIsWaitedFor)
{
    // Has to come before Open, which blocks this thread while it waits and so could not be
    // followed by the release.
    ReleaseAfter(300);
    DeviceDataDB db;
    EXPECT_TRUE(db.Open(m_dir.Path(), L"Test"));
    EXPECT_TRUE(db.m_opened);
    ProfileRow profile;
    EXPECT_EQ(1, db.InsertProfile(profile));
}

TEST_F(LockedFileTest, ALockHeldPastTheWaitKeepsTheConnectionForLaterWrites)
{
    DeviceDataDB db;
    // Nobody releases the lock during this call, so Open comes back with the file still locked.
    // Unlike a file that is no database, this counts as success and the connection stays.
    EXPECT_TRUE(db.Open(m_dir.Path(), L"Test"));
    EXPECT_TRUE(db.m_db.IsOpen());
    ASSERT_EQ(0, m_holder.Exec("COMMIT"));
    ProfileRow profile;
    EXPECT_EQ(1, db.InsertProfile(profile)) << "saving stays off for the session";
    EXPECT_EQ(kSchemaObjects, SchemaObjects(db.m_db));
}

TEST_F(DeviceDataDBTest, AFailedFirstCreationLeavesNoConnectionAndTheNextOpenCompletesIt)
{
    TempFolder dir(L"db");
    // The engine cannot make its journal where a folder of that name stands,
    // so the tables of the new file cannot be written.
    const CString journal = dir + L"db\\Test_data_v6.db-journal";
    ASSERT_TRUE(CreateDirectoryW(journal, nullptr));
    DeviceDataDB db;
    EXPECT_FALSE(db.Open(dir.Path(), L"Test"));
    EXPECT_FALSE(db.m_opened);
    EXPECT_FALSE(db.m_db.IsOpen()) << "a half-open connection was left behind";

    ASSERT_TRUE(RemoveDirectoryW(journal));
    // The same object is used again, so the failed attempt must not have left a state that blocks
    // a retry. An empty file it may have left behind has to be completed too.
    EXPECT_TRUE(db.Open(dir.Path(), L"Test"));
    EXPECT_EQ(kSchemaObjects, SchemaObjects(db.m_db));
}

TEST_F(DeviceDataDBTest, OpenAndWipeEmptiesAllButTheMacros)
{
    FillEveryTable(m_db);
    // Marks the existing row, so that the check after the wipe recognises this macro and not just
    // some macro.
    ASSERT_EQ(0, Exec("UPDATE t_macro_data SET name = 'kept'"));

    // Called while m_db is still connected. It returns nothing, so m_opened is what tells whether
    // it worked.
    m_db.OpenAndWipe(m_dir.Path(), L"Test");
    EXPECT_TRUE(m_db.m_opened);
    const char* emptied[] = {"t_configdata", "t_profile_data", "t_key_macro_data", "t_mousekey_macro_data",
                             "t_key_otherdata", "t_light_data", "t_key_light_data", "t_musiclayer_data"};
    // QueryInt answers -1 when a query fails, so a missing table is not mistaken for an emptied
    // one. The settings are expected to be empty too: the wipe does not put the defaults back.
    for (const char* table : emptied)
        EXPECT_EQ(0, QueryInt((std::string("SELECT count(*) FROM ") + table).c_str())) << table;
    EXPECT_EQ(std::vector<std::string>{"kept"}, QueryTexts("SELECT name FROM t_macro_data"));
    EXPECT_EQ(1, QueryInt("SELECT count(*) FROM t_macrorecord"));

    // The counters start again, so the first profiles get the ids 1, 2, 3.
    ProfileRow profile;
    // FillEveryTable has already used id 1 in both tables; with the old counters kept, these
    // inserts would answer 2 and 3.
    EXPECT_EQ(1, m_db.InsertProfile(profile));
    EXPECT_EQ(2, m_db.InsertProfile(profile));
    EXPECT_EQ(1, m_db.InsertKeyOtherData(L"", L"", 0));
}

TEST_F(DeviceDataDBTest, OpenAndWipeCreatesAMissingFile)
{
    TempFolder dir(L"db");
    DeviceDataDB db;
    db.OpenAndWipe(dir.Path(), L"Fresh");
    EXPECT_TRUE(db.m_opened);
    EXPECT_TRUE(FileExistsW(dir + L"db\\Fresh_data_v6.db"));
}

TEST_F(DeviceDataDBTest, DefaultConfigHoldsTheFirstRunValues)
{
    // Listed in the order in which the rows are inserted, since the test compares the keys
    // position by position.
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"version", L"1.0.1"}, {L"keyboard_layout", L"1"}, {L"fn_layer", L"0"}, {L"lightmode", L"1"},
        {L"sleep_light", L"1"}, {L"userlight", L"0"}, {L"customlight_run", L"0"}, {L"gamemode", L"0"},
        {L"disable_alttab", L"0"}, {L"disable_altf4", L"0"}, {L"disable_win", L"0"}, {L"report_rate", L"2"},
        {L"button_respondtime", L"8"}, {L"sensor_flag", L"53"}, {L"liftoff_height", L"1"},
        {L"scroll_flag", L"1"}, {L"leftbtn_lock", L"1"}, {L"dpi_flag", L"5"}, {L"dpi_index", L"2"},
        {L"antishake_time", L"1"},
        {L"dpi_group0_value", L"600"}, {L"dpi_group1_value", L"800"}, {L"dpi_group2_value", L"1200"},
        {L"dpi_group3_value", L"1600"}, {L"dpi_group4_value", L"2400"}, {L"dpi_group5_value", L"3200"},
        {L"dpi_group6_value", L"4000"}, {L"dpi_group7_value", L"4000"},
        {L"dpi_color0_value", L"0"}, {L"dpi_color1_value", L"2"}, {L"dpi_color2_value", L"1"},
        {L"dpi_color3_value", L"5"}, {L"dpi_color4_value", L"4"}, {L"dpi_color5_value", L"5"},
        {L"dpi_color6_value", L"6"}, {L"dpi_color7_value", L"7"},
        {L"dpi_group0_rgb", L"255"}, {L"dpi_group1_rgb", L"33023"}, {L"dpi_group2_rgb", L"16711680"},
        {L"dpi_group3_rgb", L"65280"}, {L"dpi_group4_rgb", L"16711935"}, {L"dpi_group5_rgb", L"65535"},
        {L"dpi_group6_rgb", L"16777215"}, {L"dpi_group7_rgb", L"16711935"},
        {L"lightmode5_area0_rgb", L"255"}, {L"lightmode5_area1_rgb", L"65535"},
        {L"lightmode5_area2_rgb", L"16776960"}, {L"lightmode5_area3_rgb", L"16711680"},
        {L"lightmode5_area4_rgb", L"65280"}, {L"lightmode5_area5_rgb", L"16711935"},
        {L"lightmode2_area0_rgb", L"16711935"}, {L"lightmode2_area1_rgb", L"255"},
        {L"lightmode2_area2_rgb", L"16776960"}, {L"lightmode2_area3_rgb", L"16711680"},
    };
    // Profile 2 is used so that rows written under a fixed profile 1 would be caught by the last
    // count.
    m_db.InsertDefaultConfig(2);

    // In this order, and nothing else.
    std::vector<std::string> keys = QueryTexts("SELECT key FROM t_configdata WHERE profile = 2 ORDER BY config_id");
    // Has to stop the test on a mismatch, because the loop below indexes expected by the number of
    // keys read.
    ASSERT_EQ(std::size(expected), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(WideToUtf8(expected[i].first), keys[i]);
        CString value;
        EXPECT_TRUE(m_db.GetConfigValue(2, expected[i].first, value));
        EXPECT_EQ(CString(expected[i].second), value) << keys[i];
    }
    EXPECT_EQ(0, QueryInt("SELECT count(*) FROM t_configdata WHERE profile <> 2"));

    // Nothing checks for duplicates; the first row found answers.
    ASSERT_TRUE(m_db.SetConfigValue(2, L"report_rate", L"4"));
    m_db.InsertDefaultConfig(2);
    // 54 + 54: SetConfigValue changed the existing report_rate row without adding one, and the
    // second call added the whole set again.
    EXPECT_EQ(108, QueryInt("SELECT count(*) FROM t_configdata"));
}

TEST_F(DeviceDataDBTest, EveryOperationAnswersItsFailureValueWithoutAConnection)
{
    TempFolder noDbFolder;   // no db subfolder: the file cannot be created
    DeviceDataDB db;
    EXPECT_FALSE(db.Open(noDbFolder.Path(), L"Test"));
    EXPECT_FALSE(db.m_opened);
    db.OpenAndWipe(noDbFolder.Path(), L"Test");
    EXPECT_FALSE(db.m_opened);
    db.InsertDefaultConfig(1);

    // Filled beforehand to show that a failed read of a setting or of a profile name empties the
    // text, so a stale value cannot pass for an answer.
    CString text = L"keep";
    EXPECT_FALSE(db.GetConfigValue(1, L"report_rate", text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(db.SetConfigValue(1, L"report_rate", L"1"));
    EXPECT_FALSE(db.GetConfigValueOrDefault(1, L"report_rate", text));
    EXPECT_EQ(0, db.InsertProfile(ProfileRow()));
    EXPECT_FALSE(db.DeleteProfile(1));
    EXPECT_FALSE(db.RenameProfile(1, L"x"));
    text = L"keep";
    EXPECT_FALSE(db.GetProfileName(1, text));
    EXPECT_TRUE(text.IsEmpty());
    // The list starts with one row to show that it is emptied even without a connection. The other
    // listing calls below are tested the same way.
    std::vector<ProfileRow*> profiles{new ProfileRow};
    EXPECT_EQ(0, db.GetProfiles(profiles));
    EXPECT_TRUE(profiles.empty());
    EXPECT_FALSE(db.SetCurrentProfile(1));

    KeyMacroRow key;
    // With key code 0 or without a value, SetKeyBinding would answer 0 even with a connection, and
    // the checks would prove nothing.
    key.key_code = 4;
    key.macro_value = 1;
    EXPECT_EQ(0, db.SetKeyBinding(key));
    EXPECT_EQ(0, db.SetMouseKeyBinding(key));
    EXPECT_FALSE(db.GetKeyBinding(0, 0, 4, key));
    EXPECT_FALSE(db.GetMouseKeyBinding(0, 0, 4, key));
    std::vector<KeyMacroRow*> keys{new KeyMacroRow};
    EXPECT_EQ(0, db.GetKeyBindings(0, 0, keys));
    EXPECT_TRUE(keys.empty());
    keys.push_back(new KeyMacroRow);
    EXPECT_EQ(0, db.GetMouseKeyBindings(0, 0, keys));
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(0, db.InsertKeyOtherData(L"a", L"b", 1));
    CString desc = L"d", param = L"p";
    // Numbers behave differently from the texts above: the type here and the play times further
    // down keep what the caller had in them.
    int type = 9;
    EXPECT_FALSE(db.GetKeyOtherData(1, desc, param, type));
    EXPECT_EQ(9, type);

    LightRow light;
    EXPECT_EQ(0, db.CountLightModes(1));
    EXPECT_EQ(0, db.InsertLightMode(light));
    EXPECT_FALSE(db.UpdateLightMode(1, 1, light));
    EXPECT_FALSE(db.SetActiveLightMode(1, 1));
    EXPECT_EQ(0, db.GetActiveLightMode(1));
    EXPECT_FALSE(db.GetLightMode(1, 1, light));
    std::vector<LightRow*> lights{new LightRow};
    EXPECT_EQ(0, db.GetLightModes(1, lights));
    EXPECT_TRUE(lights.empty());
    EXPECT_EQ(0, db.InsertKeyLights(std::vector<KeyLightRow>(3)));
    EXPECT_FALSE(db.DeleteKeyLights(1));
    EXPECT_FALSE(db.ReplaceKeyLights(1, std::vector<KeyLightRow>(3)));
    std::vector<KeyLightRow*> keyLights{new KeyLightRow};
    EXPECT_EQ(0, db.GetKeyLights(1, keyLights));
    EXPECT_TRUE(keyLights.empty());
    EXPECT_EQ(0, db.CountMusicLayers(1));
    EXPECT_EQ(0, db.InsertMusicLayer(1, L"m"));
    MusicLayerRow music;
    EXPECT_FALSE(db.GetMusicLayer(1, music));
    EXPECT_FALSE(db.UpdateMusicLayer(0, music));

    MacroRow macro;
    EXPECT_EQ(0, db.AddMacro(L"m"));
    EXPECT_EQ(0, db.InsertMacro(macro));
    EXPECT_FALSE(db.RenameMacro(1, L"x"));
    EXPECT_FALSE(db.UpdateMacroOptions(macro));
    EXPECT_FALSE(db.DeleteMacro(1));
    int times = 7;
    EXPECT_FALSE(db.GetMacroPlayTimes(1, times));
    EXPECT_EQ(7, times);
    EXPECT_FALSE(db.GetMacro(1, macro));
    std::vector<MacroRow*> macros{new MacroRow};
    EXPECT_EQ(0, db.GetMacros(macros));
    EXPECT_TRUE(macros.empty());
    EXPECT_EQ(0, db.InsertMacroRecord(MacroRecordRow()));
    EXPECT_EQ(0, db.InsertMacroRecords(std::vector<MacroRecordRow>(2)));
    std::vector<MacroRecordRow*> records{new MacroRecordRow};
    EXPECT_EQ(0, db.GetMacroRecords(1, records));
    EXPECT_TRUE(records.empty());
    EXPECT_FALSE(db.DeleteMacroRecords(1));
    EXPECT_FALSE(db.ReplaceMacroRecords(1, std::vector<MacroRecordRow>(2)));
    // Returns nothing; the check is that the call comes back without a connection.
    db.DeleteAllRows();
}

} // namespace
