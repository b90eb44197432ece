/*
 * Checks the lighting side of the database: light modes per profile, the colours of single keys
 * under a light row, and the music layers. Light modes are looked up by profile and mode, key
 * colours by the id of their light row alone, and music layers by layer id. Light and KeyLights
 * build the input rows, and PoisonInserts makes a chosen insert fail to show which operations keep
 * partial results and which undo everything.
 */
#include "DeviceDataDBFixture.h"

namespace {

// Brightness and speed follow from the mode, for example 12 and 22 for mode 2, so rows of
// different modes can be told apart. A status of 1 marks the active mode; the default 0 leaves it
// inactive.
LightRow Light(int profile, int mode, int status = 0)
{
    LightRow row;
    row.profile = profile;
    row.name = L"310";
    row.mode = mode;
    row.brightness = 10 + mode;
    row.speed = 20 + mode;
    row.direction = 1;
    row.colorful = 1;
    row.colorindex = 3;
    row.color_value = 0x0000FF;
    row.config_func = 0x1F;
    row.reserved = 4;
    row.status = status;
    return row;
}

// Builds count rows for consecutive keys: first 500 and count 5 give the keys 500 to 504, with
// colours from 0 to 0x040404.
std::vector<KeyLightRow> KeyLights(int profile, int light_id, int first, int count)
{
    std::vector<KeyLightRow> rows;
    for (int i = 0; i < count; ++i) {
        KeyLightRow row;
        row.profile = profile;
        row.light_id = light_id;
        row.key_code = first + i;
        row.key_rgb = 0x010101 * i;
        rows.push_back(row);
    }
    return rows;
}

TEST_F(DeviceDataDBTest, LightModeIsStoredWholeAndCounted)
{
    EXPECT_EQ(0, m_db.CountLightModes(1));
    int id = m_db.InsertLightMode(Light(1, 2, 1));
    EXPECT_EQ(1, id);
    m_db.InsertLightMode(Light(1, 3));
    m_db.InsertLightMode(Light(2, 2));
    EXPECT_EQ(2, m_db.CountLightModes(1));

    LightRow read;
    ASSERT_TRUE(m_db.GetLightMode(1, 2, read));
    // Built by the same call as the stored row. The id is compared separately because the table
    // assigns it.
    const LightRow want = Light(1, 2, 1);
    EXPECT_EQ(id, read.light_id);
    EXPECT_EQ(want.profile, read.profile);
    EXPECT_EQ(want.name, read.name);
    EXPECT_EQ(want.mode, read.mode);
    EXPECT_EQ(want.brightness, read.brightness);
    EXPECT_EQ(want.speed, read.speed);
    EXPECT_EQ(want.direction, read.direction);
    EXPECT_EQ(want.colorful, read.colorful);
    EXPECT_EQ(want.colorindex, read.colorindex);
    EXPECT_EQ(want.color_value, read.color_value);
    EXPECT_EQ(want.config_func, read.config_func);
    EXPECT_EQ(want.reserved, read.reserved);
    EXPECT_EQ(want.status, read.status);
    EXPECT_FALSE(m_db.GetLightMode(1, 9, read));

    std::vector<LightRow*> rows{new LightRow};
    ASSERT_EQ(2, m_db.GetLightModes(1, rows));
    EXPECT_EQ(2, rows[0]->mode);
    EXPECT_EQ(3, rows[1]->mode);
    DeleteRows(rows);
}

TEST_F(DeviceDataDBTest, UpdateLightModeWritesTheSettingsOnly)
{
    m_db.InsertLightMode(Light(1, 2, 1));
    // Profile, mode, status and name all differ from the stored row, so a write to any of them
    // would be noticed below.
    LightRow change = Light(7, 9, 0);
    change.name = L"other";
    change.brightness = 99;
    change.speed = 98;
    change.color_value = 0x123456;
    change.config_func = 5;
    change.reserved = 6;
    EXPECT_TRUE(m_db.UpdateLightMode(1, 2, change));

    LightRow read;
    // Still found under profile 1 and mode 2, so the update did not move the row to the 7 and 9
    // given in the record.
    ASSERT_TRUE(m_db.GetLightMode(1, 2, read));
    EXPECT_EQ(99, read.brightness);
    EXPECT_EQ(98, read.speed);
    EXPECT_EQ(0x123456, read.color_value);
    EXPECT_EQ(5, read.config_func);
    EXPECT_EQ(6, read.reserved);
    EXPECT_EQ(CString(L"310"), read.name);
    EXPECT_EQ(2, read.mode);
    EXPECT_EQ(1, read.status);

    // A pair without a row: true, nothing stored.
    EXPECT_TRUE(m_db.UpdateLightMode(1, 5, change));
    // In SQLite an UPDATE that matches no row succeeds, so true does not prove that the mode
    // exists.
    EXPECT_EQ(1, QueryInt("SELECT count(*) FROM t_light_data"));
}

TEST_F(DeviceDataDBTest, EachProfileKeepsItsOwnActiveLightMode)
{
    for (int profile : {1, 2})
        for (int mode : {1, 2, 3})
            m_db.InsertLightMode(Light(profile, mode));
    // The six rows were stored with status 0, and 0 is the answer when no mode is active.
    EXPECT_EQ(0, m_db.GetActiveLightMode(1));

    EXPECT_TRUE(m_db.SetActiveLightMode(1, 2));
    EXPECT_TRUE(m_db.SetActiveLightMode(2, 3));
    EXPECT_EQ(2, m_db.GetActiveLightMode(1));
    EXPECT_EQ(3, m_db.GetActiveLightMode(2));

    EXPECT_TRUE(m_db.SetActiveLightMode(1, 1));
    EXPECT_EQ(1, m_db.GetActiveLightMode(1));
    // Mode 2 was active before. Exactly one row with status 1 shows that activating mode 1 also
    // cleared the old one.
    EXPECT_EQ(1, QueryInt("SELECT count(*) FROM t_light_data WHERE profile = 1 AND status = 1"));
    EXPECT_EQ(3, m_db.GetActiveLightMode(2));
}

TEST_F(DeviceDataDBTest, InsertKeyLightsAnswersTheRowsStored)
{
    EXPECT_EQ(0, m_db.InsertKeyLights({}));
    EXPECT_EQ(80, m_db.InsertKeyLights(KeyLights(1, 4, 1, 80)));
    EXPECT_EQ(80, QueryInt("SELECT count(*) FROM t_key_light_data WHERE light_id = 4"));

    PoisonInserts("t_key_light_data", "key_code", 502);
    // The rows for 500, 501, 503 and 504 go in and only 502 fails. The answer must be compared
    // with the number passed in to notice a partial store, while ReplaceKeyLights stores all or
    // nothing.
    EXPECT_EQ(4, m_db.InsertKeyLights(KeyLights(1, 5, 500, 5)));
    EXPECT_EQ(4, QueryInt("SELECT count(*) FROM t_key_light_data WHERE light_id = 5"));
}

TEST_F(DeviceDataDBTest, KeyLightsAreListedAndDeletedByLightRowOfAnyProfile)
{
    m_db.InsertKeyLights(KeyLights(1, 4, 1, 2));
    m_db.InsertKeyLights(KeyLights(2, 4, 10, 1));
    m_db.InsertKeyLights(KeyLights(1, 5, 20, 1));

    std::vector<KeyLightRow*> rows;
    // Two rows of profile 1 and one of profile 2 share light row 4; the profile plays no part in
    // the lookup.
    ASSERT_EQ(3, m_db.GetKeyLights(4, rows));
    EXPECT_EQ(1, rows[0]->profile);
    EXPECT_EQ(4, rows[0]->light_id);
    EXPECT_EQ(1, rows[0]->key_code);
    EXPECT_EQ(0x010101, rows[1]->key_rgb);
    EXPECT_EQ(2, rows[2]->profile);
    // Ids count through the whole table, so the third row stored has the id 3.
    EXPECT_EQ(3, rows[2]->keylight_id);

    EXPECT_TRUE(m_db.DeleteKeyLights(4));
    EXPECT_EQ(0, m_db.GetKeyLights(4, rows));
    EXPECT_EQ(1, m_db.GetKeyLights(5, rows));
    DeleteRows(rows);
}

TEST_F(DeviceDataDBTest, ReplaceKeyLightsStoresAllOrKeepsTheOld)
{
    m_db.InsertKeyLights(KeyLights(1, 4, 1, 3));
    // A second light row that the replacement of row 4 must leave alone.
    m_db.InsertKeyLights(KeyLights(1, 5, 1, 2));

    // Rows are stored under the light row being replaced.
    EXPECT_TRUE(m_db.ReplaceKeyLights(4, KeyLights(1, 99, 100, 5)));
    // The five new keys are found under 4, although the rows passed in named light row 99.
    EXPECT_EQ(std::vector<std::string>({"100", "101", "102", "103", "104"}),
              QueryTexts("SELECT key_code FROM t_key_light_data WHERE light_id = 4 ORDER BY keylight_id"));
    EXPECT_EQ(2, QueryInt("SELECT count(*) FROM t_key_light_data WHERE light_id = 5"));

    // The keys 200 to 202 go in before 203 fails, so both they and the delete of the old rows must
    // be undone.
    PoisonInserts("t_key_light_data", "key_code", 203);
    EXPECT_FALSE(m_db.ReplaceKeyLights(4, KeyLights(1, 4, 200, 5)));
    EXPECT_EQ(std::vector<std::string>({"100", "101", "102", "103", "104"}),
              QueryTexts("SELECT key_code FROM t_key_light_data WHERE light_id = 4 ORDER BY keylight_id"));

    // An empty list is a valid replacement: the old rows go and nothing takes their place.
    EXPECT_TRUE(m_db.ReplaceKeyLights(5, {}));
    EXPECT_EQ(0, QueryInt("SELECT count(*) FROM t_key_light_data WHERE light_id = 5"));
}

TEST_F(DeviceDataDBTest, MusicLayerStartsWithItsDefaultsAndUpdatesLayerOne)
{
    EXPECT_EQ(0, m_db.CountMusicLayers(1));
    EXPECT_EQ(1, m_db.InsertMusicLayer(1, L"Music"));
    EXPECT_EQ(2, m_db.InsertMusicLayer(1, L"Second"));
    EXPECT_EQ(2, m_db.CountMusicLayers(1));

    MusicLayerRow read;
    ASSERT_TRUE(m_db.GetMusicLayer(1, read));
    EXPECT_EQ(1, read.layer_id);
    EXPECT_EQ(1, read.profile);
    EXPECT_EQ(CString(L"Music"), read.name);
    EXPECT_EQ(0, read.deviceindex);
    // Only a profile and a name were passed in, so these numbers are the defaults InsertMusicLayer
    // stores.
    EXPECT_EQ(13, read.foremode);
    EXPECT_EQ(300, read.fore_amplitude);
    EXPECT_EQ(0, read.backmode);
    EXPECT_EQ(100, read.backb_right);
    EXPECT_EQ(std::vector<std::string>{"0"}, QueryTexts("SELECT sel FROM t_musiclayer_data WHERE layer_id = 1"));
    EXPECT_FALSE(m_db.GetMusicLayer(7, read));

    MusicLayerRow change;
    change.layer_id = 2;   // not used: the music mode shares layer 1
    change.deviceindex = 1;
    change.foremode = 2;
    change.fore_amplitude = 3;
    change.backmode = 4;
    change.backb_right = 5;
    // Neither the 42 nor the record's layer_id chooses the row: layer 1 is written.
    EXPECT_TRUE(m_db.UpdateMusicLayer(42, change));
    ASSERT_TRUE(m_db.GetMusicLayer(1, read));
    EXPECT_EQ(1, read.deviceindex);
    EXPECT_EQ(2, read.foremode);
    EXPECT_EQ(3, read.fore_amplitude);
    EXPECT_EQ(4, read.backmode);
    EXPECT_EQ(5, read.backb_right);
    ASSERT_TRUE(m_db.GetMusicLayer(2, read));
    // Layer 2 still has its default, although the record named it.
    EXPECT_EQ(13, read.foremode);
}

} // namespace
