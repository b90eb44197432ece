/*
 * Keeps the settings in an SQLite file: profiles, configuration values, key and mouse assignments,
 * light modes, music layers and macros. A typical method takes m_lock, turns wide texts into
 * UTF-8, prepares a statement, binds and steps it, and reads rows back by column position. Changes
 * that must hold together go through RunInTransaction, and helpers without a guard of their own
 * rely on the caller's lock. The file has to be opened first; after that, InsertProfile hands out
 * the profile ids that the settings rows carry, and InsertMacro the macro ids that steps and key
 * assignments refer to.
 */
#include "DeviceDataDB.h"

#include <sqlite3.h>

#include <string>

#include "SQLiteAutoTransaction.h"
#include "SQLiteStatement.h"
#include "Utf8Conversion.h"

namespace {

// The schema as existing files hold it: the texts, tabs included, are kept
// exactly so.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  profile INTEGER, key TEXT, value TEXT)",
    "CREATE TABLE IF NOT EXISTS t_profile_data(profile INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  name TEXT, status INTEGER, app TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS profileindex ON t_profile_data(profile)",
    "CREATE TABLE IF NOT EXISTS t_key_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\tprofile INTEGER, fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, \t\t\t\t\t\t\t\tmacro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, macro_desc TEXT)",
    "CREATE INDEX IF NOT EXISTS keyindex ON t_key_macro_data(key_id)",
    "CREATE TABLE IF NOT EXISTS t_mousekey_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\tprofile INTEGER, fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, \t\t\t\t\t\t\t\tmacro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, macro_desc TEXT)",
    "CREATE INDEX IF NOT EXISTS mousekeyindex ON t_mousekey_macro_data(key_id)",
    "CREATE TABLE IF NOT EXISTS t_key_otherdata(macro_value INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  macro_desc TEXT, param TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS otheridindex ON t_key_otherdata(macro_value)",
    "CREATE TABLE IF NOT EXISTS t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  play_times INTEGER, delay_type INTEGER, delay_time INTEGER, link_count INTEGER, loop_type INTEGER, name TEXT)",
    "CREATE INDEX IF NOT EXISTS macroidindex ON t_macro_data(macro_id)",
    "CREATE TABLE IF NOT EXISTS t_macrorecord(record_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  macro_id INTEGER, type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, delay_time INTEGER)",
    "CREATE INDEX IF NOT EXISTS macrorecordindex ON t_macrorecord(record_id)",
    "CREATE TABLE IF NOT EXISTS t_light_data(light_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t\t\t  profile INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, \t\t\t\t\t\t\t\t\t\tdirection INTEGER, colorful INTEGER, colorindex INTEGER, \t\t\t\t\t\t\t\t\t\tcolor_value INTEGER, config_func INTEGER, reserved INTEGER, status INTEGER)",
    "CREATE INDEX IF NOT EXISTS lightindex ON t_light_data(light_id)",
    "CREATE TABLE IF NOT EXISTS t_key_light_data(keylight_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t   profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER)",
    "CREATE INDEX IF NOT EXISTS keylightindex ON t_key_light_data(keylight_id)",
    "CREATE TABLE IF NOT EXISTS t_musiclayer_data(layer_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t   profile INTEGER, name TEXT, deviceindex INTEGER, foremode INTEGER, fore_amplitude INTEGER,\t\t\t\t\t\t\t\t   backmode INTEGER, backb_right INTEGER, sel INTEGER)",
    "CREATE INDEX IF NOT EXISTS musiclayerindex ON t_musiclayer_data(layer_id)",
};

// The two macro tables are not in the list, so macros and their steps outlive a wipe. Emptying
// sqlite_sequence restarts the AUTOINCREMENT counters: the first profile or music layer inserted
// afterwards gets id 1 again.
const char* const kWipe[] = {
    "DELETE FROM t_configdata",
    "DELETE FROM t_profile_data",
    "DELETE FROM t_key_macro_data",
    "DELETE FROM t_mousekey_macro_data",
    "DELETE FROM t_key_otherdata",
    "DELETE FROM t_light_data",
    "DELETE FROM t_key_light_data",
    "DELETE FROM t_musiclayer_data",
    "DELETE FROM sqlite_sequence",
};

const char kInsertConfig[] = "INSERT INTO t_configdata(profile, key, value) VALUES (?, ?, ?);";

const char kInsertKeyLight[] = "INSERT INTO t_key_light_data(profile, light_id, key_code, key_rgb) VALUES (?, ?, ?, ?);";
const char kDeleteKeyLights[] = "DELETE FROM t_key_light_data WHERE light_id = ?";
const char kInsertMacroRecord[] =
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) \t\t\t\t\t VALUES (?, ?, ?, ?, ?, ?);";
const char kDeleteMacroRecords[] = "DELETE FROM t_macrorecord WHERE macro_id = ?";
const char kInsertMacro[] =
    "INSERT INTO t_macro_data(play_times, delay_type, delay_time, link_count, loop_type, name) VALUES (?, ?, ?, ?, ?, ?);";

// SQLITE_DONE counts as success, and an UPDATE or DELETE that matches no row ends with it too. The
// methods that answer with this therefore say that the statement ran, not that a row was changed.
bool IsOk(int rc)
{
    return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The length is given in bytes of UTF-8. Callers pass a named string rather than a temporary,
// because the text has to live until the statement is stepped.
int BindString(SQLiteStatement& st, int index, const std::string& text)
{
    return st.BindText(index, text.c_str(), static_cast<int>(text.size()));
}

// Columns are counted from 0 while bind parameters are counted from 1, so the numbers in the read
// and write halves of a table differ by more than the missing id.
CString ColumnString(SQLiteStatement& st, int column)
{
    return Utf8ToWide(st.ColumnText(column));
}

// Prepares `sql` anew for each row, binds it with `bind` and steps it;
// answers how many rows were stored, stopping at the first failure when asked.
template <class Row, class Bind>
int InsertEach(SQLiteDB& db, const char* sql, const std::vector<Row>& rows, bool stopOnFailure, Bind bind)
{
    int stored = 0;
    SQLiteStatement st;
    for (const Row& row : rows) {
        db.Prepare(&st, sql, -1);
        bind(st, row);
        // The count is how callers notice a failure. If the third of five rows fails, the answer
        // is 2 when stopping there, and 4 when going on and the rest succeed.
        if (IsOk(st.Step()))
            ++stored;
        else if (stopOnFailure)
            break;
    }
    return stored;
}

// The values of kInsertMacroRecord. `desc` holds the text the statement reads
// until it is stepped.
void BindMacroRecord(SQLiteStatement& st, const MacroRecordRow& row, int macro_id, std::string& desc)
{
    // Assigned before it is bound, and into the caller's string: a local one would be gone by the
    // time InsertEach or InsertMacroRecord steps the statement.
    desc = WideToUtf8(row.desc);
    st.BindInt(1, macro_id);
    st.BindInt(2, row.type);
    st.BindInt(3, row.record_index);
    BindString(st, 4, desc);
    st.BindInt(5, row.value);
    st.BindInt(6, row.delay_time);
}

// Inserts the rows inside the caller's transaction; a light_id or macro_id
// given replaces the rows' own.
int InsertKeyLightRows(SQLiteDB& db, const std::vector<KeyLightRow>& rows, const int* light_id, bool stopOnFailure)
{
    // ReplaceKeyLights passes its light_id, so rows copied from another light mode land under the
    // new one; InsertKeyLights passes null and each row keeps its own. The profile comes from the
    // row in both cases.
    return InsertEach(db, kInsertKeyLight, rows, stopOnFailure, [&](SQLiteStatement& st, const KeyLightRow& row) {
        st.BindInt(1, row.profile);
        st.BindInt(2, light_id ? *light_id : row.light_id);
        st.BindInt(3, row.key_code);
        st.BindInt(4, row.key_rgb);
    });
}

int InsertMacroRecordRows(SQLiteDB& db, const std::vector<MacroRecordRow>& rows, const int* macro_id,
                          bool stopOnFailure)
{
    std::string desc;   // outlives the statement that binds it
    return InsertEach(db, kInsertMacroRecord, rows, stopOnFailure,
                      [&](SQLiteStatement& st, const MacroRecordRow& row) {
                          BindMacroRecord(st, row, macro_id ? *macro_id : row.macro_id, desc);
                      });
}

// The positions are those of SELECT * and so of the column order in kSchema. The keyboard and the
// mouse table share this reader, so their columns must stay in the same order; a column put in the
// middle would shift the values behind it.
void ReadKeyMacroRow(SQLiteStatement& st, KeyMacroRow& row)
{
    row.key_id = st.ColumnInt(0);
    row.profile = st.ColumnInt(1);
    row.fn_layer = st.ColumnInt(2);
    row.key_code = st.ColumnInt(3);
    row.layout_value = st.ColumnInt(4);
    row.layout_desc = ColumnString(st, 5);
    row.macro_type = st.ColumnInt(6);
    row.macro_value = st.ColumnInt(7);
    row.macro_value2 = st.ColumnInt(8);
    row.macro_value3 = st.ColumnInt(9);
    row.macro_desc = ColumnString(st, 10);
}

// Reads the 13 columns of t_light_data in schema order, from light_id at 0 to status at 12; it
// serves the single read and the list read alike.
void ReadLightRow(SQLiteStatement& st, LightRow& row)
{
    row.light_id = st.ColumnInt(0);
    row.profile = st.ColumnInt(1);
    row.name = ColumnString(st, 2);
    row.mode = st.ColumnInt(3);
    row.brightness = st.ColumnInt(4);
    row.speed = st.ColumnInt(5);
    row.direction = st.ColumnInt(6);
    row.colorful = st.ColumnInt(7);
    row.colorindex = st.ColumnInt(8);
    row.color_value = st.ColumnInt(9);
    row.config_func = st.ColumnInt(10);
    row.reserved = st.ColumnInt(11);
    row.status = st.ColumnInt(12);
}

// Goes by column order, not member order: name is the second member of the record but the last
// column, 6.
void ReadMacroRow(SQLiteStatement& st, MacroRow& row)
{
    row.macro_id = st.ColumnInt(0);
    row.play_times = st.ColumnInt(1);
    row.delay_type = st.ColumnInt(2);
    row.delay_time = st.ColumnInt(3);
    row.link_count = st.ColumnInt(4);
    row.loop_type = st.ColumnInt(5);
    row.name = ColumnString(st, 6);
}

void ReadMacroRecordRow(SQLiteStatement& st, MacroRecordRow& row)
{
    row.record_id = st.ColumnInt(0);
    row.macro_id = st.ColumnInt(1);
    row.type = st.ColumnInt(2);
    // No column holds this member, so it is set here to keep a reused record from carrying an old
    // value.
    row.extra = 0;
    row.record_index = st.ColumnInt(3);
    row.desc = ColumnString(st, 4);
    row.value = st.ColumnInt(5);
    row.delay_time = st.ColumnInt(6);
}

// Answers the first column of the single row of a count query, 0 without one.
int StepCount(SQLiteStatement& st)
{
    // GetActiveLightMode uses this as well, for a mode number instead of a count. For it, 0 can
    // mean mode 0, no active mode or a failed query.
    return st.Step() == SQLITE_ROW ? st.ColumnInt(0) : 0;
}

} // namespace

DeviceDataDB::DeviceDataDB() : SQLiteFileDB(kSchema), m_deviceType(0) {}

// The span covers a static array, so it stays usable for the whole run of the program.
std::span<const char* const> DeviceDataDB::Schema()
{
    return kSchema;
}

// The name becomes part of the file name: "abc" opens db\abc_data_v6.db below the folder, and a
// null name gives db\_data_v6.db.
bool DeviceDataDB::Open(const wchar_t* folder, const wchar_t* name)
{
    CString file;
    file.Format(L"db\\%s_data_v6.db", name ? name : L"");
    return OpenFile(folder, file, true);
}

// Starts over with empty settings while macros stay, as in DeleteAllRows. No defaults are written
// here; that is the work of InsertDefaultConfig.
void DeviceDataDB::OpenAndWipe(const wchar_t* folder, const wchar_t* name)
{
    Open(folder, name);
    DeleteAllRows();
}

// Answers the new row's id, or 0 on failure. The two cannot be confused, since AUTOINCREMENT ids
// start at 1. The caller must hold the lock from the step to the id query, or another thread's
// insert could supply the id.
int DeviceDataDB::StepInsert(SQLiteStatement& st)
{
    if (!IsOk(st.Step()))
        return 0;
    return static_cast<int>(m_db.LastInsertId());
}

// For statements with a single number to bind. The caller holds the lock, and inside
// RunInTransaction the result decides whether the whole change is kept.
bool DeviceDataDB::RunWithId(const char* sql, int id)
{
    SQLiteStatement st;
    m_db.Prepare(&st, sql, -1);
    st.BindInt(1, id);
    return IsOk(st.Step());
}

// The DELETEs run one by one, not as one transaction, and a failed one does not keep the following
// ones from running.
void DeviceDataDB::DeleteAllRows()
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    for (const char* sql : kWipe) {
        m_db.Prepare(&st, sql, -1);
        st.Step();
    }
}

// The rows a new profile starts with, built once on the first call and shared afterwards: 17
// texts, 3 numbers and 8 + 8 + 8 + 6 + 4 group entries, 54 in all. C++ makes sure that only one
// thread builds a local static, so no lock is needed.
const std::vector<std::pair<CString, CString>>& DeviceDataDB::DefaultConfig()
{
    static const std::vector<std::pair<CString, CString>> rows = [] {
        // count tells how many of the eight values are in use. Shorter groups are filled up with
        // zeros that must not become rows.
        struct Group { const wchar_t* keyFormat; int values[8]; int count; };
        static const wchar_t* const kTexts[][2] = {
            {L"version", L"1.0.1"},           {L"keyboard_layout", L"1"},
            {L"fn_layer", L"0"},              {L"lightmode", L"1"},
            {L"sleep_light", L"1"},           {L"userlight", L"0"},
            {L"customlight_run", L"0"},       {L"gamemode", L"0"},
            {L"disable_alttab", L"0"},        {L"disable_altf4", L"0"},
            {L"disable_win", L"0"},           {L"report_rate", L"2"},
            {L"button_respondtime", L"8"},    {L"sensor_flag", L"53"},
            {L"liftoff_height", L"1"},        {L"scroll_flag", L"1"},
            {L"leftbtn_lock", L"1"},
        };
        // Matched by position with kNumberValues, so dpi_flag gets 5, dpi_index 2 and
        // antishake_time 1. The loop below runs to a fixed 3, so a new entry needs both arrays and
        // that limit changed.
        static const wchar_t* const kNumbers[] = {L"dpi_flag", L"dpi_index", L"antishake_time"};
        static const int kNumberValues[] = {5, 2, 1};
        static const Group kGroups[] = {
            {L"dpi_group%d_value", {600, 800, 1200, 1600, 2400, 3200, 4000, 4000}, 8},
            {L"dpi_color%d_value", {0, 2, 1, 5, 4, 5, 6, 7}, 8},
            {L"dpi_group%d_rgb", {255, 33023, 16711680, 65280, 16711935, 65535, 16777215, 16711935}, 8},
            {L"lightmode5_area%d_rgb", {255, 65535, 16776960, 16711680, 65280, 16711935}, 6},
            {L"lightmode2_area%d_rgb", {16711935, 255, 16776960, 16711680}, 4},
        };

        std::vector<std::pair<CString, CString>> all;
        for (const auto& text : kTexts)
            all.emplace_back(text[0], text[1]);
        for (size_t i = 0; i < 3; ++i) {
            CString value;
            value.Format(L"%d", kNumberValues[i]);
            all.emplace_back(kNumbers[i], value);
        }
        for (const Group& group : kGroups) {
            for (int i = 0; i < group.count; ++i) {
                CString key, value;
                // The index starts at 0: the first group with i = 2 gives the key dpi_group2_value
                // and the text "1200".
                key.Format(group.keyFormat, i);
                value.Format(L"%d", group.values[i]);
                all.emplace_back(key, value);
            }
        }
        return all;
    }();
    return rows;
}

// Walks the rows until the key matches exactly. An unknown key answers false and leaves value
// empty, not as the caller had it.
bool DeviceDataDB::DefaultConfigValue(const wchar_t* key, CString& value)
{
    for (const auto& row : DefaultConfig()) {
        if (row.first == key) {
            value = row.second;
            return true;
        }
    }
    value.Empty();
    return false;
}

// Meant for a profile without configuration rows. The table has no unique key over profile and
// key, so a second call for the same profile would add each row again instead of replacing it.
void DeviceDataDB::InsertDefaultConfig(int profile)
{
    const std::vector<std::pair<CString, CString>>& rows = DefaultConfig();
    CritSectionGuard guard(&m_lock);
    std::string key, value;   // outlive the statement that binds them
    // A row that fails does not stop the others; GetConfigValueOrDefault can still supply it
    // later, when its key is asked for.
    InsertEach(m_db, kInsertConfig, rows, false, [&](SQLiteStatement& st, const std::pair<CString, CString>& row) {
        key = WideToUtf8(row.first);
        value = WideToUtf8(row.second);
        st.BindInt(1, profile);
        BindString(st, 2, key);
        BindString(st, 3, value);
    });
}

// ---- profiles and configuration values ----

bool DeviceDataDB::SetConfigValue(int profile, const wchar_t* key, const wchar_t* value)
{
    CritSectionGuard guard(&m_lock);
    std::string keyText = WideToUtf8(key);
    std::string valueText = WideToUtf8(value);
    SQLiteStatement st;
    m_db.Prepare(&st, "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?", -1);
    BindString(st, 1, valueText);
    st.BindInt(2, profile);
    BindString(st, 3, keyText);
    if (!IsOk(st.Step()))
        return false;
    // SQLite counts the rows an UPDATE matched, even when the value was the same as before. So 0
    // means that the profile has no row for this key, and storing an equal value does not lead to
    // a second row.
    if (m_db.Changes() > 0)
        return true;

    // Added and imported profiles have no rows yet: the value gets one.
    m_db.Prepare(&st, kInsertConfig, -1);
    st.BindInt(1, profile);
    BindString(st, 2, keyText);
    BindString(st, 3, valueText);
    return IsOk(st.Step());
}

bool DeviceDataDB::GetConfigValue(int profile, const wchar_t* key, CString& value)
{
    CritSectionGuard guard(&m_lock);
    // Emptied before the query, so a caller who gets false never sees a value left from an earlier
    // read.
    value.Empty();
    std::string keyText = WideToUtf8(key);
    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT value FROM t_configdata WHERE profile = ? and key = ?", -1);
    st.BindInt(1, profile);
    BindString(st, 2, keyText);
    if (st.Step() != SQLITE_ROW)
        return false;
    value = ColumnString(st, 0);
    return true;
}

bool DeviceDataDB::GetConfigValueOrDefault(int profile, const wchar_t* key, CString& value)
{
    // Held over the read and the store, so no other thread can add the row in between. The methods
    // called here take the same lock again, which a critical section allows to the thread that
    // holds it.
    CritSectionGuard guard(&m_lock);
    if (GetConfigValue(profile, key, value))
        return true;
    // A profile added or imported without the row: the first-run value
    // becomes its own, so a later store has a row to change.
    CString fallback;
    // The order matters: a closed database is ruled out first, then the key must have a default,
    // and only then is a row written. On false, value stays empty from the read above.
    if (!m_opened || !DefaultConfigValue(key, fallback) || !SetConfigValue(profile, key, fallback))
        return false;
    value = fallback;
    return true;
}

// status and type are stored as 0 whatever the row says, so a new profile is not the current one
// until SetCurrentProfile is called. The id in the row is ignored too; the new one is the answer.
int DeviceDataDB::InsertProfile(const ProfileRow& row)
{
    CritSectionGuard guard(&m_lock);
    std::string name = WideToUtf8(row.name);
    std::string app = WideToUtf8(row.app);
    SQLiteStatement st;
    m_db.Prepare(&st, "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);", -1);
    BindString(st, 1, name);
    st.BindInt(2, 0);
    BindString(st, 3, app);
    st.BindInt(4, 0);
    return StepInsert(st);
}

// Removes only the profile's own row; configuration, key and light rows with its id stay.
// AUTOINCREMENT does not hand out the id of a deleted profile again, so those rows do not turn up
// under a profile added later.
bool DeviceDataDB::DeleteProfile(int profile)
{
    CritSectionGuard guard(&m_lock);
    return RunWithId("DELETE FROM t_profile_data WHERE profile = ?", profile);
}

// True also for an id without a row, since the UPDATE then runs and matches nothing.
bool DeviceDataDB::RenameProfile(int profile, const wchar_t* name)
{
    CritSectionGuard guard(&m_lock);
    std::string nameText = WideToUtf8(name);
    SQLiteStatement st;
    m_db.Prepare(&st, "UPDATE t_profile_data SET name = ? WHERE profile = ?", -1);
    BindString(st, 1, nameText);
    st.BindInt(2, profile);
    return IsOk(st.Step());
}

bool DeviceDataDB::GetProfileName(int profile, CString& name)
{
    CritSectionGuard guard(&m_lock);
    name.Empty();
    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT name FROM t_profile_data WHERE profile = ?", -1);
    st.BindInt(1, profile);
    if (st.Step() != SQLITE_ROW)
        return false;
    name = ColumnString(st, 0);
    return true;
}

int DeviceDataDB::GetProfiles(std::vector<ProfileRow*>& rows)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT * FROM t_profile_data", -1);
    // Here status (2) comes before app (3), unlike the member order of ProfileRow.
    return ReadRows(st, rows, [](SQLiteStatement& st, ProfileRow& row) {
        row.profile = st.ColumnInt(0);
        row.name = ColumnString(st, 1);
        row.status = st.ColumnInt(2);
        row.app = ColumnString(st, 3);
        row.type = st.ColumnInt(4);
    });
}

bool DeviceDataDB::SetCurrentProfile(int profile)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "UPDATE t_profile_data SET status = ?", -1);
    st.BindInt(1, 0);
    // The mark is taken from all profiles first and then given to one. In the other order the new
    // mark would be wiped as well. An id that does not exist leaves no profile marked.
    st.Step();
    m_db.Prepare(&st, "UPDATE t_profile_data SET status = ? WHERE profile = ?", -1);
    st.BindInt(1, 1);
    st.BindInt(2, profile);
    return IsOk(st.Step());
}

// ---- key assignments ----

int DeviceDataDB::SetBinding(const char* deleteSql, const char* insertSql, const KeyMacroRow& row)
{
    // Converted outside the transaction's function, so the texts live until the insert has been
    // stepped. The caller holds the lock.
    std::string layoutDesc = WideToUtf8(row.layout_desc);
    std::string macroDesc = WideToUtf8(row.macro_desc);
    int keyId = 0;
    // The old row goes only together with the new one's arrival, so a failed
    // insert does not look like a deliberate clear.
    const bool committed = RunInTransaction(m_db, [&] {
        SQLiteStatement st;
        m_db.Prepare(&st, deleteSql, -1);
        st.BindInt(1, row.profile);
        st.BindInt(2, row.fn_layer);
        st.BindInt(3, row.key_code);
        // A key without an old row passes this test, as a DELETE that matches nothing still
        // succeeds. First assignments and changes therefore take the same path.
        if (!IsOk(st.Step()))
            return false;
        // Without values the key keeps its default function: no row.
        if (row.macro_value == 0 && row.macro_value2 == 0)
            return true;

        // Reached when macro_value or macro_value2 is not 0. A row with macro_type 3 and
        // macro_value 7 comes here; one with 0 in both has already ended as a cleared key.
        m_db.Prepare(&st, insertSql, -1);
        st.BindInt(1, row.profile);
        st.BindInt(2, row.fn_layer);
        st.BindInt(3, row.key_code);
        st.BindInt(4, row.layout_value);
        BindString(st, 5, layoutDesc);
        st.BindInt(6, row.macro_type);
        st.BindInt(7, row.macro_value);
        st.BindInt(8, row.macro_value2);
        st.BindInt(9, row.macro_value3);
        BindString(st, 10, macroDesc);
        keyId = StepInsert(st);
        // Without an id the function answers false, the transaction is not committed and the key
        // keeps its old row.
        return keyId != 0;
    });
    // A positive id means a stored row; 0 stands for a cleared key and for a failure alike. The
    // test is needed because keyId may already be set when the commit itself fails.
    return committed ? keyId : 0;
}

// The statement must select all columns and take profile, layer and key code in this order. When
// nothing is found, row is left as it was.
bool DeviceDataDB::GetBinding(const char* sql, int profile, int fn_layer, int key_code, KeyMacroRow& row)
{
    SQLiteStatement st;
    m_db.Prepare(&st, sql, -1);
    st.BindInt(1, profile);
    st.BindInt(2, fn_layer);
    st.BindInt(3, key_code);
    if (st.Step() != SQLITE_ROW)
        return false;
    ReadKeyMacroRow(st, row);
    return true;
}

// Shared by keyboard and mouse; the statement names the table and must take the profile before the
// layer.
int DeviceDataDB::GetBindings(const char* sql, int profile, int fn_layer, std::vector<KeyMacroRow*>& rows)
{
    SQLiteStatement st;
    m_db.Prepare(&st, sql, -1);
    st.BindInt(1, profile);
    st.BindInt(2, fn_layer);
    return ReadRows(st, rows, ReadKeyMacroRow);
}

int DeviceDataDB::SetKeyBinding(const KeyMacroRow& row)
{
    // Key code 0 is refused before the database is touched, with the same answer as a cleared key.
    // SetMouseKeyBinding has no such test, so a mouse button may have the code 0.
    if (row.key_code == 0)
        return 0;
    CritSectionGuard guard(&m_lock);
    return SetBinding("DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?",
                      "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, layout_desc,"
                      "                     macro_type, macro_value, macro_value2, macro_value3, macro_desc)"
                      " \t\t\t\t\t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                      row);
}

bool DeviceDataDB::GetKeyBinding(int profile, int fn_layer, int key_code, KeyMacroRow& row)
{
    CritSectionGuard guard(&m_lock);
    return GetBinding("SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?",
                      profile, fn_layer, key_code, row);
}

int DeviceDataDB::GetKeyBindings(int profile, int fn_layer, std::vector<KeyMacroRow*>& rows)
{
    CritSectionGuard guard(&m_lock);
    return GetBindings("SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?", profile, fn_layer, rows);
}

// Same steps as for a keyboard key, in the mouse table. The layer is taken from the row, while the
// two mouse reads below look at layer 0, so rows meant for them carry fn_layer 0.
int DeviceDataDB::SetMouseKeyBinding(const KeyMacroRow& row)
{
    CritSectionGuard guard(&m_lock);
    return SetBinding("DELETE FROM t_mousekey_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?",
                      "INSERT INTO t_mousekey_macro_data(profile, fn_layer, key_code, layout_value, layout_desc,"
                      "                     macro_type, macro_value, macro_value2, macro_value3, macro_desc)"
                      " \t\t\t\t\t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                      row);
}

bool DeviceDataDB::GetMouseKeyBinding(int profile, int /*fn_layer*/, int key_code, KeyMacroRow& row)
{
    CritSectionGuard guard(&m_lock);
    // Layer 0 is bound whatever layer the caller names; the parameter only keeps the call in the
    // same form as GetKeyBinding.
    return GetBinding("SELECT * FROM t_mousekey_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?",
                      profile, 0, key_code, row);
}

int DeviceDataDB::GetMouseKeyBindings(int profile, int /*fn_layer*/, std::vector<KeyMacroRow*>& rows)
{
    CritSectionGuard guard(&m_lock);
    return GetBindings("SELECT * FROM t_mousekey_macro_data WHERE profile = ? and fn_layer = ?", profile, 0, rows);
}

// The id answered is the macro_value of the new row, because that column is the table's primary
// key. GetKeyOtherData finds the row by it.
int DeviceDataDB::InsertKeyOtherData(const wchar_t* macro_desc, const wchar_t* param, int type)
{
    CritSectionGuard guard(&m_lock);
    std::string descText = WideToUtf8(macro_desc);
    std::string paramText = WideToUtf8(param);
    SQLiteStatement st;
    m_db.Prepare(&st, "INSERT INTO t_key_otherdata(macro_desc, param, type) VALUES (?, ?, ?);", -1);
    BindString(st, 1, descText);
    BindString(st, 2, paramText);
    st.BindInt(3, type);
    return StepInsert(st);
}

// The three results are set only when the row exists; on false they keep what the caller had in
// them.
bool DeviceDataDB::GetKeyOtherData(int id, CString& macro_desc, CString& param, int& type)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT macro_desc, param, type FROM t_key_otherdata WHERE macro_value = ?", -1);
    st.BindInt(1, id);
    if (st.Step() != SQLITE_ROW)
        return false;
    macro_desc = ColumnString(st, 0);
    param = ColumnString(st, 1);
    type = st.ColumnInt(2);
    return true;
}

// ---- lighting and music layers ----

int DeviceDataDB::CountLightModes(int profile)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "select count(*) FROM t_light_data WHERE profile = ?", -1);
    st.BindInt(1, profile);
    return StepCount(st);
}

// light_id in the row is ignored and the new id is the answer, which key light rows then refer to.
// Unlike InsertProfile, status is stored as given, so at most one mode of a profile should come in
// with 1.
int DeviceDataDB::InsertLightMode(const LightRow& row)
{
    CritSectionGuard guard(&m_lock);
    std::string name = WideToUtf8(row.name);
    SQLiteStatement st;
    m_db.Prepare(&st,
                 "INSERT INTO t_light_data(profile, name, mode, brightness, speed, direction, \t\t\t\t\t colorful,"
                 " colorindex, color_value, config_func, reserved, status) \t\t\t\t\t VALUES (?, ?, ?, ?, ?, ?, ?,"
                 " ?, ?, ?, ?, ?);",
                 -1);
    st.BindInt(1, row.profile);
    BindString(st, 2, name);
    st.BindInt(3, row.mode);
    st.BindInt(4, row.brightness);
    st.BindInt(5, row.speed);
    st.BindInt(6, row.direction);
    st.BindInt(7, row.colorful);
    st.BindInt(8, row.colorindex);
    st.BindInt(9, row.color_value);
    st.BindInt(10, row.config_func);
    st.BindInt(11, row.reserved);
    st.BindInt(12, row.status);
    return StepInsert(st);
}

// The arguments choose the row, not the profile and mode inside it. Name and status are left
// alone, so changing the settings of a mode neither renames it nor makes it active.
bool DeviceDataDB::UpdateLightMode(int profile, int mode, const LightRow& row)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st,
                 "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, colorindex = ?,"
                 "\t\t\t color_value = ?, config_func = ?, reserved = ? WHERE profile = ? AND mode = ?",
                 -1);
    st.BindInt(1, row.brightness);
    st.BindInt(2, row.speed);
    st.BindInt(3, row.direction);
    st.BindInt(4, row.colorful);
    st.BindInt(5, row.colorindex);
    st.BindInt(6, row.color_value);
    st.BindInt(7, row.config_func);
    st.BindInt(8, row.reserved);
    st.BindInt(9, profile);
    st.BindInt(10, mode);
    return IsOk(st.Step());
}

bool DeviceDataDB::SetActiveLightMode(int profile, int mode)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    // Only this profile's modes are cleared: every profile keeps its own
    // active mode.
    m_db.Prepare(&st, "UPDATE t_light_data SET status = ? WHERE profile = ?", -1);
    st.BindInt(1, 0);
    st.BindInt(2, profile);
    // Clearing comes before marking. With modes 1 and 4 in profile 2 and mode 1 active, a call for
    // mode 4 first sets both to 0 and then mode 4 to 1.
    st.Step();
    m_db.Prepare(&st, "UPDATE t_light_data SET status = ? WHERE profile = ? and mode = ?", -1);
    st.BindInt(1, 1);
    st.BindInt(2, profile);
    st.BindInt(3, mode);
    return IsOk(st.Step());
}

// Answers the mode number, not the light_id; GetLightMode takes this number to read the settings.
int DeviceDataDB::GetActiveLightMode(int profile)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT mode FROM t_light_data WHERE profile = ? and status = ?", -1);
    st.BindInt(1, profile);
    st.BindInt(2, 1);
    return StepCount(st);
}

bool DeviceDataDB::GetLightMode(int profile, int mode, LightRow& row)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT * FROM t_light_data WHERE profile = ? AND mode = ?", -1);
    st.BindInt(1, profile);
    st.BindInt(2, mode);
    if (st.Step() != SQLITE_ROW)
        return false;
    ReadLightRow(st, row);
    return true;
}

int DeviceDataDB::GetLightModes(int profile, std::vector<LightRow*>& rows)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT * FROM t_light_data WHERE profile = ?", -1);
    st.BindInt(1, profile);
    return ReadRows(st, rows, ReadLightRow);
}

// One transaction for the whole list spares SQLite a commit for each row. A row that fails is
// skipped and the others are kept, so the answer can be less than the number of rows.
int DeviceDataDB::InsertKeyLights(const std::vector<KeyLightRow>& rows)
{
    CritSectionGuard guard(&m_lock);
    int stored = 0;
    const bool committed = RunInTransaction(m_db, [&] {
        stored = InsertKeyLightRows(m_db, rows, nullptr, false);
        return true;
    });
    // stored was counted before the commit; if that fails, none of those rows are in the file.
    return committed ? stored : 0;
}

bool DeviceDataDB::DeleteKeyLights(int light_id)
{
    CritSectionGuard guard(&m_lock);
    return RunWithId(kDeleteKeyLights, light_id);
}

int DeviceDataDB::GetKeyLights(int light_id, std::vector<KeyLightRow*>& rows)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT * FROM t_key_light_data WHERE light_id = ?", -1);
    st.BindInt(1, light_id);
    return ReadRows(st, rows, [](SQLiteStatement& st, KeyLightRow& row) {
        row.keylight_id = st.ColumnInt(0);
        row.profile = st.ColumnInt(1);
        row.light_id = st.ColumnInt(2);
        row.key_code = st.ColumnInt(3);
        row.key_rgb = st.ColumnInt(4);
    });
}

// The old colours go only if all new ones arrive. If the second of three rows fails, the insert
// stops with 1, which is not 3, and the old rows stay. An empty list gives 0 and 0, so it commits
// and simply clears the light mode.
bool DeviceDataDB::ReplaceKeyLights(int light_id, const std::vector<KeyLightRow>& rows)
{
    CritSectionGuard guard(&m_lock);
    return RunInTransaction(m_db, [&] {
        return RunWithId(kDeleteKeyLights, light_id) &&
               InsertKeyLightRows(m_db, rows, &light_id, true) == static_cast<int>(rows.size());
    });
}

int DeviceDataDB::CountMusicLayers(int profile)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "select count(*) FROM t_musiclayer_data WHERE profile = ?", -1);
    st.BindInt(1, profile);
    return StepCount(st);
}

// The caller chooses only the profile and the name. The settings start with foremode 13,
// fore_amplitude 300 and backb_right 100, the others with 0, and can be changed later with
// UpdateMusicLayerOfProfile.
int DeviceDataDB::InsertMusicLayer(int profile, const wchar_t* name)
{
    CritSectionGuard guard(&m_lock);
    std::string nameText = WideToUtf8(name);
    SQLiteStatement st;
    m_db.Prepare(&st,
                 "INSERT INTO t_musiclayer_data(profile, name, deviceindex, foremode, fore_amplitude, backmode,"
                 " backb_right, sel) \t\t\t\t\t\t\t\t\t\t\t\t\tVALUES (?, ?, ?, ?, ?, ?, ?, ?);",
                 -1);
    st.BindInt(1, profile);
    BindString(st, 2, nameText);
    st.BindInt(3, 0);
    st.BindInt(4, 13);
    st.BindInt(5, 300);
    st.BindInt(6, 0);
    st.BindInt(7, 100);
    st.BindInt(8, 0);
    return StepInsert(st);
}

namespace {

// Stops at column 7; the last one, sel, has no member in the record.
void ReadMusicLayerRow(SQLiteStatement& st, MusicLayerRow& row)
{
    row.layer_id = st.ColumnInt(0);
    row.profile = st.ColumnInt(1);
    row.name = ColumnString(st, 2);
    row.deviceindex = st.ColumnInt(3);
    row.foremode = st.ColumnInt(4);
    row.fore_amplitude = st.ColumnInt(5);
    row.backmode = st.ColumnInt(6);
    row.backb_right = st.ColumnInt(7);
}

// The first music row of a query with one number to bind.
bool ReadOneMusicLayer(SQLiteDB& db, const char* sql, int key, MusicLayerRow& row)
{
    SQLiteStatement st;
    db.Prepare(&st, sql, -1);
    st.BindInt(1, key);
    if (st.Step() != SQLITE_ROW)
        return false;
    ReadMusicLayerRow(st, row);
    return true;
}

// Writes the settings of a music row into the row whose layer_id is `layer`
// (an SQL expression with one number to bind).
bool WriteMusicLayer(SQLiteDB& db, const char* layer, int key, const MusicLayerRow& row)
{
    // The expression becomes part of the SQL text, so it must come from a literal in this code and
    // hold exactly one question mark. That mark is the sixth parameter, after the five settings.
    // Name, profile and sel are not written.
    const std::string sql = std::string("UPDATE t_musiclayer_data SET deviceindex = ?, foremode = ?, fore_amplitude = ?,"
                                        " backmode = ?, backb_right = ? WHERE layer_id = ") + layer;
    SQLiteStatement st;
    db.Prepare(&st, sql.c_str(), -1);
    st.BindInt(1, row.deviceindex);
    st.BindInt(2, row.foremode);
    st.BindInt(3, row.fore_amplitude);
    st.BindInt(4, row.backmode);
    st.BindInt(5, row.backb_right);
    st.BindInt(6, key);
    return IsOk(st.Step());
}

} // namespace

bool DeviceDataDB::GetMusicLayer(int layer_id, MusicLayerRow& row)
{
    CritSectionGuard guard(&m_lock);
    return ReadOneMusicLayer(m_db, "SELECT * FROM t_musiclayer_data WHERE layer_id = ?", layer_id, row);
}

bool DeviceDataDB::GetMusicLayerOfProfile(int profile, MusicLayerRow& row)
{
    CritSectionGuard guard(&m_lock);
    // The lowest layer_id wins when a profile has several layers. UpdateMusicLayerOfProfile picks
    // its row by min(layer_id), so reading and writing meet the same one.
    return ReadOneMusicLayer(m_db, "SELECT * FROM t_musiclayer_data WHERE profile = ? ORDER BY layer_id LIMIT 1",
                             profile, row);
}

bool DeviceDataDB::UpdateMusicLayerOfProfile(int profile, const MusicLayerRow& row)
{
    CritSectionGuard guard(&m_lock);
    // For a profile without a layer the inner query gives NULL, which equals no layer_id: nothing
    // is written, yet the answer is true. A layer has to be inserted first.
    return WriteMusicLayer(m_db, "(SELECT min(layer_id) FROM t_musiclayer_data WHERE profile = ?)", profile, row);
}

bool DeviceDataDB::UpdateMusicLayer(int /*unused*/, const MusicLayerRow& row)
{
    CritSectionGuard guard(&m_lock);
    // The key is the fixed number 1, so this writes to the row with layer_id 1 whatever the first
    // argument says.
    return WriteMusicLayer(m_db, "?", 1, row);
}

// ---- macros ----

int DeviceDataDB::AddMacro(const wchar_t* name)
{
    // The members not set here stay 0: no delay time, no links, loop type 0. No lock is taken,
    // since InsertMacro takes it.
    MacroRow row;
    row.name = name;
    row.play_times = 1;
    row.delay_type = 1;
    return InsertMacro(row);
}

// Answers the id that the steps need as their macro_id, so a macro is stored before its steps. The
// macro_id in the row is ignored.
int DeviceDataDB::InsertMacro(const MacroRow& row)
{
    CritSectionGuard guard(&m_lock);
    std::string name = WideToUtf8(row.name);
    SQLiteStatement st;
    m_db.Prepare(&st, kInsertMacro, -1);
    st.BindInt(1, row.play_times);
    st.BindInt(2, row.delay_type);
    st.BindInt(3, row.delay_time);
    st.BindInt(4, row.link_count);
    st.BindInt(5, row.loop_type);
    BindString(st, 6, name);
    return StepInsert(st);
}

bool DeviceDataDB::RenameMacro(int macro_id, const wchar_t* name)
{
    CritSectionGuard guard(&m_lock);
    std::string nameText = WideToUtf8(name);
    SQLiteStatement st;
    m_db.Prepare(&st, "UPDATE t_macro_data SET name = ? WHERE macro_id = ?", -1);
    BindString(st, 1, nameText);
    st.BindInt(2, macro_id);
    return IsOk(st.Step());
}

// Leaves name and link_count as they are; the name has its own call, RenameMacro. Here the id
// comes from the row, so it must be one that was read or inserted before.
bool DeviceDataDB::UpdateMacroOptions(const MacroRow& row)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st,
                 "UPDATE t_macro_data SET play_times = ?, delay_type = ?, \t\t\t\t\t delay_time = ?, loop_type = ?"
                 " WHERE macro_id = ?",
                 -1);
    st.BindInt(1, row.play_times);
    st.BindInt(2, row.delay_type);
    st.BindInt(3, row.delay_time);
    st.BindInt(4, row.loop_type);
    st.BindInt(5, row.macro_id);
    return IsOk(st.Step());
}

bool DeviceDataDB::DeleteMacro(int macro_id)
{
    // Macro type 3 names a macro by its id in macro_value, on keyboard keys
    // and mouse buttons alike; neither may keep pointing at a deleted macro.
    struct Statement { const char* sql; bool byType; };
    static const Statement kStatements[] = {
        {"DELETE FROM t_macro_data WHERE macro_id = ?", false},
        {kDeleteMacroRecords, false},
        {"DELETE FROM t_key_macro_data WHERE macro_type = ? and macro_value = ?", true},
        {"DELETE FROM t_mousekey_macro_data WHERE macro_type = ? and macro_value = ?", true},
    };

    CritSectionGuard guard(&m_lock);
    // All four deletes or none, so a failure cannot leave steps without their macro or keys that
    // name a missing one.
    return RunInTransaction(m_db, [&] {
        SQLiteStatement st;
        for (const Statement& statement : kStatements) {
            m_db.Prepare(&st, statement.sql, -1);
            if (statement.byType) {
                // The type must be compared as well, because macro_value means something else for
                // other types: deleting macro 7 must not clear a key of type 1 whose value happens
                // to be 7.
                st.BindInt(1, 3);
                st.BindInt(2, macro_id);
            } else {
                st.BindInt(1, macro_id);
            }
            if (!IsOk(st.Step()))
                return false;
        }
        return true;
    });
}

// Reads one column instead of the whole macro; play_times keeps its old value when there is no
// such macro.
bool DeviceDataDB::GetMacroPlayTimes(int macro_id, int& play_times)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT play_times FROM t_macro_data WHERE macro_id = ?", -1);
    st.BindInt(1, macro_id);
    if (st.Step() != SQLITE_ROW)
        return false;
    play_times = st.ColumnInt(0);
    return true;
}

bool DeviceDataDB::GetMacro(int macro_id, MacroRow& row)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT * FROM t_macro_data WHERE macro_id = ?", -1);
    st.BindInt(1, macro_id);
    if (st.Step() != SQLITE_ROW)
        return false;
    ReadMacroRow(st, row);
    return true;
}

int DeviceDataDB::GetMacros(std::vector<MacroRow*>& rows)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT * FROM t_macro_data", -1);
    return ReadRows(st, rows, ReadMacroRow);
}

int DeviceDataDB::InsertMacroRecord(const MacroRecordRow& row)
{
    CritSectionGuard guard(&m_lock);
    // Declared before the statement, so it is destroyed after it and the bound text stays valid.
    std::string desc;
    SQLiteStatement st;
    m_db.Prepare(&st, kInsertMacroRecord, -1);
    BindMacroRecord(st, row, row.macro_id, desc);
    return StepInsert(st);
}

// Works like InsertKeyLights: each step names its own macro, failed steps are skipped, and the
// answer is 0 when the transaction does not commit.
int DeviceDataDB::InsertMacroRecords(const std::vector<MacroRecordRow>& rows)
{
    CritSectionGuard guard(&m_lock);
    int stored = 0;
    const bool committed = RunInTransaction(m_db, [&] {
        stored = InsertMacroRecordRows(m_db, rows, nullptr, false);
        return true;
    });
    return committed ? stored : 0;
}

int DeviceDataDB::GetMacroRecords(int macro_id, std::vector<MacroRecordRow*>& rows)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    // Steps come back by record_index, not in the order they were stored, so a step added later
    // can belong in the middle. Equal indexes have no fixed order.
    m_db.Prepare(&st, "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC", -1);
    st.BindInt(1, macro_id);
    return ReadRows(st, rows, ReadMacroRecordRow);
}

// Removes the steps only; the macro and the keys that use it stay.
bool DeviceDataDB::DeleteMacroRecords(int macro_id)
{
    CritSectionGuard guard(&m_lock);
    return RunWithId(kDeleteMacroRecords, macro_id);
}

// Swaps the whole step list or leaves it as it was. macro_id overrides the one in each row, which
// lets the steps of one macro be copied to another. record_index is stored as given, so the caller
// numbers the steps.
bool DeviceDataDB::ReplaceMacroRecords(int macro_id, const std::vector<MacroRecordRow>& rows)
{
    CritSectionGuard guard(&m_lock);
    return RunInTransaction(m_db, [&] {
        return RunWithId(kDeleteMacroRecords, macro_id) &&
               InsertMacroRecordRows(m_db, rows, &macro_id, true) == static_cast<int>(rows.size());
    });
}

// The one shared object, made on the first call and destroyed at exit. The caller must not delete
// it and has to open it before use; creating it opens no file here.
DeviceDataDB* GetDeviceDataDB()
{
    static DeviceDataDB db;
    return &db;
}
