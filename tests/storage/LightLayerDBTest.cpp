/*
 * Checks how the light frame database opens its file and reads frames back. Tests call Open with a
 * temporary folder, put rows in with plain SQL through m_db, and compare what GetLightFrames
 * leaves in the caller's vector. In each test the TempFolder is declared before the database
 * objects and so destroyed after them.
 */
#include <gtest/gtest.h>

#include <set>

#include "LightLayerDB.h"
#include "SQLiteStatement.h"
#include "TempFolder.h"
#include "Utf8Conversion.h"

namespace {

std::set<std::string> Tables(SQLiteDB& db)
{
    std::set<std::string> out;
    SQLiteStatement st;
    db.Prepare(&st, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1);
    // 100 is SQLITE_ROW. A finished query and an error both end the loop, so a query that cannot
    // run gives an empty set.
    while (st.Step() == 100)
        out.insert(st.ColumnText(0));
    return out;
}

TEST(LightLayerDB, MissingFileIsCreatedWithItsTwoTables)
{
    TempFolder dir(L"db");
    LightLayerDB db;
    EXPECT_TRUE(db.Open(dir.Path()));
    EXPECT_TRUE(db.m_opened);
    EXPECT_TRUE(FileExistsW(dir + L"db\\lightlayer_v1.data"));
    EXPECT_EQ(std::set<std::string>({"t_default_light_frames", "t_light_frames"}), Tables(db.m_db));

    // The vector starts with a stale row, so emptiness below shows that the call cleared it.
    std::vector<LightFrameRow*> rows{new LightFrameRow};
    EXPECT_EQ(0, db.GetLightFrames(1, rows));
    EXPECT_TRUE(rows.empty());
}

TEST(LightLayerDB, FramesComeInTableOrderForTheirLightMode)
{
    TempFolder dir(L"db");
    {
        LightLayerDB writer;
        ASSERT_TRUE(writer.Open(dir.Path()));
        ASSERT_EQ(0, writer.m_db.Exec(
                         "INSERT INTO t_light_frames(light_id, frameIndex, key_value, rgb_value) VALUES"
                         " (3, 2, 41, 255), (3, 0, 42, 65280), (4, 0, 43, 1), (3, 1, 44, 16711680)"));
    }
    LightLayerDB db;
    ASSERT_TRUE(db.Open(dir.Path()));   // an existing file
    std::vector<LightFrameRow*> rows{new LightFrameRow, new LightFrameRow};
    ASSERT_EQ(3, db.GetLightFrames(3, rows));
    // Insertion order, not sorted by frameIndex. The row of light 4 took the third id, so the last
    // frame here has frames_id 4.
    const int frames[] = {2, 0, 1};
    const int keys[] = {41, 42, 44};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(3, rows[i]->light_id);
        EXPECT_EQ(frames[i], rows[i]->frameIndex);
        EXPECT_EQ(keys[i], rows[i]->key_value);
    }
    EXPECT_EQ(4, rows[2]->frames_id);
    EXPECT_EQ(16711680, rows[2]->rgb_value);
    DeleteRows(rows);
}

TEST(LightLayerDB, SecondOpenKeepsTheConnection)
{
    TempFolder first(L"db"), second(L"db");
    LightLayerDB other;
    ASSERT_TRUE(other.Open(second.Path()));
    // A row that only the second file has; finding it later would mean the connection had moved.
    ASSERT_EQ(0, other.m_db.Exec("INSERT INTO t_light_frames(light_id) VALUES (1)"));

    LightLayerDB db;
    ASSERT_TRUE(db.Open(first.Path()));
    EXPECT_TRUE(db.Open(second.Path()));
    std::vector<LightFrameRow*> rows;
    EXPECT_EQ(0, db.GetLightFrames(1, rows));   // still the first, empty file
}

TEST(LightLayerDB, UnreachableFolderAnswersFalseAndNoFrames)
{
    TempFolder dir;   // no db subfolder
    LightLayerDB db;
    EXPECT_FALSE(db.Open(dir.Path()));
    EXPECT_FALSE(db.m_opened);
    std::vector<LightFrameRow*> rows{new LightFrameRow};
    EXPECT_EQ(0, db.GetLightFrames(1, rows));
    EXPECT_TRUE(rows.empty());
}

} // namespace
