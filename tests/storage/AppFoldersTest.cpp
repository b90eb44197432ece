/*
 * Checks how the program's folders are found and created, and that the settings database opens
 * only below a folder it is given. The tests use the real file system, including the process's
 * working directory and the user's Documents folder. Such shared state is therefore noted first
 * and put back afterwards, and the order of those steps matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "AppFolders.h"
#include "DeviceDataDB.h"
#include "TempFolder.h"

namespace {

bool IsFolder(const CString& path)
{
    DWORD attributes = GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(AppFolders, AppDirectoryIsTheFolderOfTheRunningProgram)
{
    CString folder = GetAppDirectory();
    ASSERT_FALSE(folder.IsEmpty());
    // Callers append file names directly, so the folder has to end in a backslash.
    EXPECT_EQ(L'\\', folder[folder.GetLength() - 1]);
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    CString path(program);
    EXPECT_EQ(folder, path.Left(folder.GetLength()));
    // No backslash may follow, or the folder would be a higher ancestor and not the one that holds
    // the program.
    EXPECT_EQ(-1, path.Mid(folder.GetLength()).Find(L'\\'));
    EXPECT_TRUE(FileExistsW(folder + L"storage_tests.exe"));
}

TEST(AppFolders, CreateFolderPathMakesEveryMissingLevel)
{
    TempFolder dir;
    HANDLE file = CreateFileW(dir + L"afile", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);

    struct Case { const wchar_t* relative; bool ok; };
    // The rows share one temporary folder and run in order: the second needs what the first made,
    // and the third adds a level below "one".
    const Case cases[] = {
        {L"one\\two\\three", true},
        {L"one\\two\\three", true},          // exists already
        {L"one\\four\\", true},              // trailing backslash
        {L"afile", false},                   // a file is in the way
        {L"afile\\below", false},
    };
    for (const Case& c : cases) {
        CString path = dir + c.relative;
        EXPECT_EQ(c.ok, CreateFolderPath(path)) << CString(c.relative).GetString();
        // In the "afile" row the path does exist, as a file, so a mere test for existence would
        // not do.
        EXPECT_EQ(c.ok, IsFolder(path));
    }
    EXPECT_FALSE(CreateFolderPath(L""));
}

TEST(AppFolders, WithoutADocumentsFolderThereIsNoDataFolder)
{
    struct Case { const wchar_t* documents; const wchar_t* folder; };
    // "D:\" already ends in a backslash and must not get a second one. The last two rows are
    // relative, to the working directory and to the current drive, and so give no folder.
    const Case cases[] = {
        {L"C:\\users\\me\\Documents", L"C:\\users\\me\\Documents\\Ostrel Q770 Files\\"},
        {L"D:\\", L"D:\\Ostrel Q770 Files\\"},                          // Documents moved to a drive
        {L"\\\\server\\home\\me", L"\\\\server\\home\\me\\Ostrel Q770 Files\\"},
        // The shell gave nothing, or nothing usable: never the root of the
        // current drive or a folder below the working directory.
        {L"", L""},
        {nullptr, L""},
        {L"Documents", L""},
        {L"\\Documents", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.documents ? c.documents : L"(null)");
        EXPECT_EQ(std::wstring(c.folder), std::wstring(UserDataFolderIn(c.documents).GetString()));
    }
}

// The settings are never opened relative to the working directory.
TEST(AppFolders, TheSettingsDatabaseNeedsAFolder)
{
    TempFolder cwd(L"db");
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(cwd.Path()));
    DeviceDataDB db;
    // The outcomes are only stored here and checked at the end, so the database is closed and the
    // working directory restored first. Windows does not remove a folder that is a process's
    // working directory.
    const bool opened = db.Open(L"", L"Ostrel Q770_V2");
    const bool created = FileExistsW(cwd + L"db\\Ostrel Q770_V2_data_v6.db");
    db.m_db.Close();
    SetCurrentDirectoryW(previous);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(db.m_opened);
    EXPECT_FALSE(created);
}

TEST(AppFolders, UserDataFolderLiesInDocumentsAndHoldsTheSettingsDatabase)
{
    CString folder = GetUserDataFolder();
    const CString suffix = L"\\Ostrel Q770 Files\\";
    // The path must be longer than the suffix, so that a non-empty Documents part remains for Left
    // below.
    ASSERT_GT(folder.GetLength(), suffix.GetLength());
    EXPECT_EQ(suffix, folder.Right(suffix.GetLength()));
    CString documents = folder.Left(folder.GetLength() - suffix.GetLength());
    EXPECT_TRUE(IsFolder(documents)) << documents.GetString();

    // The start-up's folder creation makes the database reachable. The
    // runner's own Documents folder is used, so what the test made goes again.
    const CString dbFolder = folder + L"db";
    const CString file = dbFolder + L"\\Ostrel Q770_V2_data_v6.db";
    // Taken before anything is created, since the clean-up deletes only what was not there before.
    const bool hadFolder = IsFolder(folder), hadDbFolder = IsFolder(dbFolder), hadFile = FileExistsW(file);
    ASSERT_TRUE(CreateFolderPath(dbFolder));
    {
        // The block ends the object's life before the clean-up, which has to delete the file that
        // it opened.
        DeviceDataDB db;
        EXPECT_TRUE(db.Open(folder, L"Ostrel Q770_V2"));
        EXPECT_TRUE(FileExistsW(file));
    }
    // Checked from the outside in: removing the outermost new level takes everything below it
    // along, and a level that already existed is left in place.
    if (!hadFolder)
        TempFolder::RemoveTree(folder.Left(folder.GetLength() - 1));
    else if (!hadDbFolder)
        TempFolder::RemoveTree(dbFolder);
    else if (!hadFile)
        DeleteFileW(file);
}

} // namespace
