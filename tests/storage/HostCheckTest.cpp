/*
 * Exchanges database files with the host: one test fills the out folder through DeviceDataDB,
 * LightLayerDB and the bare SQLiteDB wrapper, and the other opens a frame database placed in the
 * in folder. Both folders lie below the one that HostCheckFolder returns, and both tests skip when
 * it returns nothing.
 */
#include <gtest/gtest.h>

#include "AppFolders.h"
#include "DeviceDataDB.h"
#include "LightLayerDB.h"
#include "SQLiteStatement.h"
#include "TempFolder.h"
#include "Utf8Conversion.h"

// The Windows half of host_checks.sh: these tests write files that the host's
// own sqlite3 then reads, and read a file that it wrote. They run only when
// PELKOR_HOST_CHECK_DIR names the folder to use.

namespace {

// Ends the path in a backslash, so callers can append names directly. An unset or empty variable
// gives an empty text, and the early return for it keeps the index of the last character valid.
CString HostCheckFolder()
{
    wchar_t dir[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"PELKOR_HOST_CHECK_DIR", dir, MAX_PATH))
        return CString();
    CString folder(dir);
    if (folder[folder.GetLength() - 1] != L'\\')
        folder += L'\\';
    return folder;
}

TEST(HostCheck, WritesFilesForTheHostTools)
{
    CString folder = HostCheckFolder();
    if (folder.IsEmpty())
        GTEST_SKIP() << "PELKOR_HOST_CHECK_DIR is not set";
    ASSERT_TRUE(CreateFolderPath(folder + L"out\\db"));
    folder += L"out\\";

    DeviceDataDB settings;
    ASSERT_TRUE(settings.Open(folder, L"Ostrel Q770_V2"));
    settings.InsertDefaultConfig(1);
    ProfileRow profile;
    profile.name = L"\u914d\u7f6e\u65b9\u68481";   // 配置方案1
    ASSERT_EQ(1, settings.InsertProfile(profile));
    ASSERT_EQ(1, settings.AddMacro(L"\u5b8f\U0001F600"));   // 宏 and a character outside the BMP

    LightLayerDB frames;
    ASSERT_TRUE(frames.Open(folder));

    SQLiteDB plain;
    ASSERT_TRUE(plain.Open(WideToUtf8(folder + L"wrapper.db").c_str(), "", 0x10006));
    ASSERT_EQ(0, plain.Exec("CREATE TABLE t(n INTEGER, s TEXT)"));
    SQLiteStatement st;
    std::string text = WideToUtf8(L"\u00e9\u914d\U0001F600");
    ASSERT_EQ(0, plain.Prepare(&st, "INSERT INTO t VALUES (?, ?)", -1));
    st.BindInt(1, 42);
    // The length is in UTF-8 bytes, not characters: 2 + 3 + 4 = 9 for these three.
    st.BindText(2, text.c_str(), static_cast<int>(text.size()));
    ASSERT_EQ(101, st.Step());
}

TEST(HostCheck, ReadsFramesWrittenByTheHost)
{
    CString folder = HostCheckFolder();
    if (folder.IsEmpty())
        GTEST_SKIP() << "PELKOR_HOST_CHECK_DIR is not set";
    folder += L"in\\";
    ASSERT_TRUE(FileExistsW(folder + L"db\\lightlayer_v1.data"));

    LightLayerDB db;
    ASSERT_TRUE(db.Open(folder));
    std::vector<LightFrameRow*> rows;
    ASSERT_EQ(2, db.GetLightFrames(7, rows));
    // Frame 5 comes before frame 0, so the rows are not sorted by frameIndex.
    EXPECT_EQ(5, rows[0]->frameIndex);
    EXPECT_EQ(30, rows[0]->key_value);
    EXPECT_EQ(16711680, rows[0]->rgb_value);
    EXPECT_EQ(0, rows[1]->frameIndex);
    DeleteRows(rows);
}

} // namespace
