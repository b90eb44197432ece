/*
 * Runs the profile and configuration operations of DeviceDataDB: storing and looking up values per
 * profile, adding, renaming, activating and deleting profiles, and keeping names intact in UTF-8.
 * Configuration rows belong to a profile by number only, so a profile can exist without them and
 * they can outlive it; several tests depend on that. Results are read back through m_db and also
 * checked with direct SQL, where duplicate rows or wrong bytes would show. The last test shares
 * one database object between threads.
 */
#include "DeviceDataDBFixture.h"

#include <set>
#include <thread>

namespace {

ProfileRow Profile(const wchar_t* name, const wchar_t* app = L"")
{
    ProfileRow row;
    row.name = name;
    row.app = app;
    return row;
}

TEST_F(DeviceDataDBTest, SetConfigValueStoresTheValueWhetherOrNotTheKeyHasARow)
{
    m_db.InsertDefaultConfig(1);
    // Profile 2 was added later and has no rows at all, as added and imported
    // profiles do.
    struct Case { int profile; const wchar_t* key; const wchar_t* value; };
    // The order matters: the third case adds the row that the fourth one updates.
    const Case cases[] = {
        {1, L"report_rate", L"3"},          // existing row: updated
        {1, L"exit_light", L"7"},           // key never written for this profile
        {2, L"report_rate", L"1"},          // profile without rows
        {2, L"report_rate", L"0"},          // the row just added: updated
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(m_db.SetConfigValue(c.profile, c.key, c.value));
        CString value;
        EXPECT_TRUE(m_db.GetConfigValue(c.profile, c.key, value));
        EXPECT_EQ(CString(c.value), value);
    }
    EXPECT_EQ(1, QueryInt("SELECT count(*) FROM t_configdata WHERE profile = 1 AND key = 'report_rate'"));
    // Two stores for profile 2 leave one row, so the second changed the first instead of adding a
    // duplicate.
    EXPECT_EQ(1, QueryInt("SELECT count(*) FROM t_configdata WHERE profile = 2"));
    // The 54 default rows plus the one added for exit_light; the store to report_rate adds none.
    EXPECT_EQ(55, QueryInt("SELECT count(*) FROM t_configdata WHERE profile = 1"));
}

TEST_F(DeviceDataDBTest, SetConfigValueAnswersFalseWhenNothingIsStored)
{
    // Profile 9 has no row, so the store must take the insert path, which is made to fail here.
    PoisonInserts("t_configdata", "profile", 9);
    EXPECT_FALSE(m_db.SetConfigValue(9, L"report_rate", L"1"));
    EXPECT_EQ(0, QueryInt("SELECT count(*) FROM t_configdata"));
}

TEST_F(DeviceDataDBTest, GetConfigValueOfAMissingKeyEmptiesTheText)
{
    m_db.InsertDefaultConfig(1);
    // The text starts filled, because a lookup that failed and left it alone would otherwise look
    // the same as one that emptied it.
    CString value = L"old";
    EXPECT_FALSE(m_db.GetConfigValue(1, L"no_such_key", value));
    EXPECT_TRUE(value.IsEmpty());
    value = L"old";
    EXPECT_FALSE(m_db.GetConfigValue(3, L"report_rate", value));
    EXPECT_TRUE(value.IsEmpty());
}

TEST_F(DeviceDataDBTest, AKeyAProfileLacksGetsItsFirstRunValueStored)
{
    m_db.InsertDefaultConfig(1);
    // Differs from the first-run value 1600, so the first case can tell profile 1's own row from
    // the default.
    EXPECT_TRUE(m_db.SetConfigValue(1, L"dpi_group3_value", L"5000"));
    // Profile 2 has no rows, as an added or imported profile.
    struct Case { int profile; const wchar_t* key; bool found; const wchar_t* value; };
    const Case cases[] = {
        {1, L"dpi_group3_value", true, L"5000"},   // its own row wins
        {2, L"dpi_group3_value", true, L"1600"},   // the first-run value
        {2, L"dpi_group6_rgb", true, L"16777215"},
        {2, L"antishake_time", true, L"1"},
        {2, L"no_such_key", false, L""},           // no default: nothing stored
    };
    for (const Case& c : cases) {
        CString value = L"old";
        EXPECT_EQ(c.found, m_db.GetConfigValueOrDefault(c.profile, c.key, value)) << c.key;
        EXPECT_EQ(CString(c.value), value) << c.key;
    }
    // Three lookups found a default for profile 2 and stored it as a row. The unknown key stored
    // nothing, and asking for it must not leave an empty row behind.
    EXPECT_EQ(3, QueryInt("SELECT count(*) FROM t_configdata WHERE profile = 2"));
    // The stored default is the row a later store changes.
    EXPECT_TRUE(m_db.SetConfigValue(2, L"antishake_time", L"9"));
    EXPECT_EQ(3, QueryInt("SELECT count(*) FROM t_configdata WHERE profile = 2"));

    // The lookup agrees with the rows the first run inserts.
    for (const auto& row : DeviceDataDB::DefaultConfig()) {
        CString value;
        EXPECT_TRUE(m_db.GetConfigValue(1, row.first, value)) << row.first.GetString();
    }
    // The same 54 is written out in the tests that count the configuration rows, so a change to
    // the default list has to be carried there too.
    EXPECT_EQ(54u, DeviceDataDB::DefaultConfig().size());
}

TEST_F(DeviceDataDBTest, InsertProfileStoresStatusAndTypeZero)
{
    ProfileRow row = Profile(L"Profile1", L"game.exe");
    // The id, status and type are set to values that must not be stored: the row gets id 1, and
    // both other columns read back as 0.
    row.profile = 40;
    row.status = 1;
    row.type = 5;
    EXPECT_EQ(1, m_db.InsertProfile(row));
    EXPECT_EQ(2, m_db.InsertProfile(Profile(L"Profile2")));

    std::vector<ProfileRow*> rows;
    ASSERT_EQ(2, m_db.GetProfiles(rows));
    EXPECT_EQ(1, rows[0]->profile);
    EXPECT_EQ(CString(L"Profile1"), rows[0]->name);
    EXPECT_EQ(CString(L"game.exe"), rows[0]->app);
    EXPECT_EQ(0, rows[0]->status);
    EXPECT_EQ(0, rows[0]->type);
    EXPECT_EQ(CString(L"Profile2"), rows[1]->name);
    DeleteRows(rows);
}

TEST_F(DeviceDataDBTest, GetProfilesReplacesTheRecordsTheVectorHeld)
{
    // The old records must go even when the table is empty and there is nothing to put in their
    // place.
    std::vector<ProfileRow*> rows{new ProfileRow, new ProfileRow};
    EXPECT_EQ(0, m_db.GetProfiles(rows));
    EXPECT_TRUE(rows.empty());

    m_db.InsertProfile(Profile(L"A"));
    m_db.InsertProfile(Profile(L"B"));
    m_db.InsertProfile(Profile(L"C"));
    // InsertProfile stores zeros in both columns, so SQL is needed to get other values for the
    // read to return.
    ASSERT_EQ(0, Exec("UPDATE t_profile_data SET status = 1, type = 7 WHERE profile = 2"));
    rows.push_back(new ProfileRow);
    ASSERT_EQ(3, m_db.GetProfiles(rows));
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ(CString(L"B"), rows[1]->name);
    EXPECT_EQ(1, rows[1]->status);
    EXPECT_EQ(7, rows[1]->type);
    DeleteRows(rows);
}

TEST_F(DeviceDataDBTest, SetCurrentProfileLeavesExactlyOneActive)
{
    for (const wchar_t* name : {L"A", L"B", L"C"})
        m_db.InsertProfile(Profile(name));
    struct Case { int profile; const char* statuses; };
    // Each text holds one status digit per profile in id order, so "010" means that only profile 2
    // is active. Choosing a missing profile still answers true and leaves none active.
    const Case cases[] = {{2, "010"}, {3, "001"}, {99, "000"}};   // 99 does not exist
    for (const Case& c : cases) {
        EXPECT_TRUE(m_db.SetCurrentProfile(c.profile));
        std::string statuses;
        for (const std::string& s : QueryTexts("SELECT status FROM t_profile_data ORDER BY profile"))
            statuses += s;
        EXPECT_EQ(c.statuses, statuses) << c.profile;
    }
}

TEST_F(DeviceDataDBTest, RenameAndDeleteProfile)
{
    m_db.InsertProfile(Profile(L"A"));
    m_db.InsertDefaultConfig(1);
    EXPECT_TRUE(m_db.RenameProfile(1, L"Renamed"));
    CString name = L"x";
    EXPECT_TRUE(m_db.GetProfileName(1, name));
    EXPECT_EQ(CString(L"Renamed"), name);

    EXPECT_TRUE(m_db.DeleteProfile(1));
    EXPECT_FALSE(m_db.GetProfileName(1, name));
    EXPECT_TRUE(name.IsEmpty());
    // Only the profile row goes.
    EXPECT_EQ(54, QueryInt("SELECT count(*) FROM t_configdata WHERE profile = 1"));
}

TEST_F(DeviceDataDBTest, NamesAreStoredAsUtf8AndRoundTrip)
{
    struct Case { const wchar_t* name; const char* hex; };
    // The second name ends in a character that takes two UTF-16 units but one four-byte UTF-8
    // sequence, F09F9880. Converting the two units separately would give other bytes.
    const Case cases[] = {
        {L"\u914d\u7f6e\u65b9\u68481", "E9858DE7BDAEE696B9E6A18831"},   // 配置方案1
        {L"\u5b8f\U0001F600", "E5AE8FF09F9880"},                       // outside the BMP
    };
    for (const Case& c : cases) {
        int profile = m_db.InsertProfile(Profile(c.name, c.name));
        int macro = m_db.AddMacro(c.name);
        ASSERT_GT(profile, 0);
        ASSERT_GT(macro, 0);
        CString name;
        EXPECT_TRUE(m_db.GetProfileName(profile, name));
        EXPECT_EQ(CString(c.name), name);
        MacroRow row;
        EXPECT_TRUE(m_db.GetMacro(macro, row));
        EXPECT_EQ(CString(c.name), row.name);
        std::string sql = "SELECT hex(name) FROM t_profile_data WHERE profile = " + std::to_string(profile);
        // hex() shows the bytes as stored. Reading the name back alone would not reveal a wrong
        // encoding that the read undoes again.
        EXPECT_EQ(std::vector<std::string>{c.hex}, QueryTexts(sql.c_str()));
        sql = "SELECT hex(name) FROM t_macro_data WHERE macro_id = " + std::to_string(macro);
        EXPECT_EQ(std::vector<std::string>{c.hex}, QueryTexts(sql.c_str()));
    }
}

// Each insert answers the id of its own row although several threads insert
// at once: the lock spans the step and the read of the row id.
TEST_F(DeviceDataDBTest, ConcurrentInsertsEachAnswerTheirOwnRow)
{
    const int kThreads = 4, kEach = 40;
    // Sized before the threads start, and each thread appends only to its own entry, so the lists
    // need no lock. Resizing the outer vector while they run would break this.
    std::vector<std::vector<std::pair<int, CString>>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while earlier threads are still
        // running.
        threads.emplace_back([this, t, &made] {
            for (int i = 0; i < kEach; ++i) {
                CString name;
                name.Format(L"t%d-%d", t, i);
                made[t].emplace_back(m_db.InsertProfile(Profile(name)), name);
            }
        });
    }
    // All threads must have ended before made is read, and before it is destroyed.
    for (std::thread& thread : threads)
        thread.join();

    std::set<int> ids;
    for (const auto& list : made) {
        for (const auto& [id, name] : list) {
            ids.insert(id);
            CString stored;
            EXPECT_TRUE(m_db.GetProfileName(id, stored));
            EXPECT_EQ(name, stored);
        }
    }
    // 4 threads with 40 inserts each must give 160 different ids. An id answered twice would make
    // the set smaller, and the name check above would fail for one of its two owners.
    EXPECT_EQ(static_cast<size_t>(kThreads * kEach), ids.size());
}

} // namespace
