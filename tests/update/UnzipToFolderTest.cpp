// The unpacker on archives that python's zipfile made (some damaged after):
// what each unpacks to, entry by entry codes, and that nothing lands outside
// the target folder.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UpdateFixtures.h"
#include "ZipArchive.h"

namespace {

using updatetest::Fixtures;
using updatetest::Names;
using updatetest::ReadTree;

CString Archive(const char* name)
{
    return Fixtures() + L"archives\\" + CString(name) + L".zip";
}

// The tree the sandbox must hold after unpacking the case into
// sandbox\inner\target: inner, and below it target only when the case
// has an expected tree.
std::map<std::string, std::string> ExpectedSandbox(const char* name)
{
    std::map<std::string, std::string> tree = {{"inner", "<folder>"}};
    const CString folder = Fixtures() + L"expected\\" + CString(name);
    const auto expected = ReadTree(folder);
    if (updatetest::Exists(folder))
        tree["inner/target"] = "<folder>";
    for (const auto& entry : expected)
        tree["inner/target/" + entry.first] = entry.second;
    return tree;
}

struct ArchiveCase {
    const char* name;
    UnzipResult result;
};

void PrintTo(const ArchiveCase& c, std::ostream* os) { *os << c.name; }

class UnzipArchives : public testing::TestWithParam<ArchiveCase>
{
};

TEST_P(UnzipArchives, WritesExactlyTheGoodEntriesInsideTheTarget)
{
    REQUIRE_FIXTURES();
    const ArchiveCase& c = GetParam();
    TempFolder sandbox(L"inner");
    const CString target = sandbox + L"inner\\target";

    EXPECT_EQ(c.result, UnzipToFolder(Archive(c.name), target));

    // The whole sandbox: an entry that climbed one or two steps out of the
    // target would show up beside it.
    const auto actual = ReadTree(sandbox.Path().Left(sandbox.Path().GetLength() - 1));
    const auto expected = ExpectedSandbox(c.name);
    EXPECT_EQ(Names(expected), Names(actual));
    EXPECT_TRUE(expected == actual) << "file contents differ";
}

INSTANTIATE_TEST_SUITE_P(Table, UnzipArchives,
                         testing::Values(ArchiveCase{"normal", UnzipResult::Complete},
                                         ArchiveCase{"nested", UnzipResult::Complete},
                                         ArchiveCase{"dotdot", UnzipResult::Incomplete},
                                         ArchiveCase{"absolute", UnzipResult::Incomplete},
                                         ArchiveCase{"damaged", UnzipResult::Incomplete},
                                         // minizip opens no archive without entries
                                         ArchiveCase{"empty", UnzipResult::NotOpened},
                                         ArchiveCase{"bomb", UnzipResult::Incomplete},
                                         ArchiveCase{"liar", UnzipResult::Incomplete},
                                         ArchiveCase{"notzip", UnzipResult::NotOpened}),
                         [](const testing::TestParamInfo<ArchiveCase>& info) { return std::string(info.param.name); });

// The code of each entry in order: GetEntry's when it fails, else ExtractEntry's.
std::vector<DWORD> EntryCodes(const char* name, const CString& target)
{
    std::vector<DWORD> codes;
    ZipArchive archive;
    if (archive.Open(Archive(name)) != kZipOk)
        return codes;
    archive.SetBaseFolder(target);
    ZipEntry entry;
    archive.GetEntry(-1, entry);
    for (int i = 0, count = entry.index; i < count; ++i) {
        const DWORD got = archive.GetEntry(i, entry);
        codes.push_back(got != kZipOk ? got : archive.ExtractEntry(i, entry.name));
    }
    archive.Close();
    return codes;
}

TEST(ZipArchive, GivesEachDamagedOrUnsafeEntryItsCode)
{
    REQUIRE_FIXTURES();
    struct Case {
        const char* name;
        std::vector<DWORD> codes;
    };
    const Case cases[] = {
        // first, broken deflate, stored with a bad CRC, local header mismatch, bzip2, encrypted, last
        {"damaged", {kZipOk, kZipInflateFailed, kZipInflateFailed, kZipHeaderMismatch, kZipInflateFailed,
                     kZipPassword, kZipOk}},
        // four climbing out, one climbing back in, "sub/..", two with "..." steps, then two plain names
        {"dotdot", {kZipNameRefused, kZipNameRefused, kZipNameRefused, kZipNameRefused, kZipNameRefused,
                    kZipNameRefused, kZipNameRefused, kZipNameRefused, kZipOk, kZipOk}},
        // root, root, drive, drive-relative, drive, server, device path, stream, then a plain name
        {"absolute", {kZipNameRefused, kZipNameRefused, kZipNameRefused, kZipNameRefused, kZipNameRefused,
                      kZipNameRefused, kZipNameRefused, kZipNameRefused, kZipOk}},
        // claims 1000 bytes, inflates to far more: the CRC of the first 1000 fails
        {"liar", {kZipInflateFailed}},
    };
    for (const Case& c : cases) {
        TempFolder target;
        EXPECT_EQ(c.codes, EntryCodes(c.name, target.Path())) << c.name;
    }
}

TEST(ZipArchive, AnswersWhatItHoldsEntryByEntryInAnyOrder)
{
    REQUIRE_FIXTURES();
    ZipArchive archive;
    ASSERT_EQ(kZipOk, archive.Open(Archive("normal")));
    ZipEntry entry;
    ASSERT_EQ(kZipOk, archive.GetEntry(-1, entry));
    EXPECT_EQ(7, entry.index);
    EXPECT_TRUE(entry.name.IsEmpty());

    ASSERT_EQ(kZipOk, archive.GetEntry(5, entry));
    EXPECT_EQ(L"dos.txt", entry.name.str());
    ASSERT_EQ(kZipOk, archive.GetEntry(1, entry));   // backwards: from the first entry again
    EXPECT_EQ(L"bin/data.bin", entry.name.str());
    EXPECT_EQ(1, entry.index);
    EXPECT_EQ(100000u, entry.uncompressedSize);
    EXPECT_LT(entry.compressedSize, entry.uncompressedSize);
    ASSERT_EQ(kZipOk, archive.GetEntry(4, entry));
    EXPECT_EQ(L"empty/", entry.name.str());
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY), entry.attributes & FILE_ATTRIBUTE_DIRECTORY);

    EXPECT_EQ(kZipBadIndex, archive.GetEntry(7, entry));
    EXPECT_EQ(kZipBadIndex, archive.GetEntry(-2, entry));
    EXPECT_EQ(kZipBadIndex, archive.LastResult());
    EXPECT_EQ(kZipAlreadyOpen, archive.Open(Archive("nested")));
    EXPECT_EQ(kZipOk, archive.Close());

    EXPECT_EQ(kZipNotOpen, archive.Close());
    EXPECT_EQ(kZipNotOpen, archive.GetEntry(0, entry));
    EXPECT_EQ(kZipNotOpen, archive.ExtractEntry(0, L"x"));
    EXPECT_EQ(kZipOpenFailed, archive.Open(Archive("notzip")));
    EXPECT_EQ(kZipOpenFailed, archive.Open(Archive("no-such-archive")));
    EXPECT_EQ(kZipNotOpen, archive.GetEntry(-1, entry));
}

FILETIME UnixTime(long long seconds)
{
    const unsigned long long value = 116444736000000000ULL + static_cast<unsigned long long>(seconds) * 10000000ULL;
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

TEST(ZipArchive, CarriesAttributesAndTimesOver)
{
    REQUIRE_FIXTURES();
    TempFolder target;
    ASSERT_EQ(UnzipResult::Complete, UnzipToFolder(Archive("normal"), target.Path()));
    auto attributes = [&](const wchar_t* name) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        EXPECT_TRUE(GetFileAttributesExW(target + name, GetFileExInfoStandard, &data)) << std::wstring(name);
        return data;
    };

    // Unix permissions: owner write cleared makes a read-only file.
    EXPECT_TRUE(attributes(L"readonly.txt").dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(attributes(L"readme.txt").dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(attributes(L"empty").dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // DOS attributes: hidden and archive.
    const DWORD dos = attributes(L"dos.txt").dwFileAttributes;
    EXPECT_TRUE(dos & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(dos & FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_FALSE(dos & FILE_ATTRIBUTE_READONLY);

    // The extended timestamp gives the modification and access times exactly.
    const WIN32_FILE_ATTRIBUTE_DATA stamped = attributes(L"stamped.txt");
    const FILETIME modified = UnixTime(1600000000);
    const FILETIME accessed = UnixTime(1600000010);
    EXPECT_EQ(0, CompareFileTime(&stamped.ftLastWriteTime, &modified));
    EXPECT_EQ(0, CompareFileTime(&stamped.ftLastAccessTime, &accessed));

    // The DOS time is local time.
    FILETIME local = {};
    SYSTEMTIME when = {};
    const WIN32_FILE_ATTRIBUTE_DATA readme = attributes(L"readme.txt");
    ASSERT_TRUE(FileTimeToLocalFileTime(&readme.ftLastWriteTime, &local));
    ASSERT_TRUE(FileTimeToSystemTime(&local, &when));
    EXPECT_EQ(2021, when.wYear);
    EXPECT_EQ(6, when.wMonth);
    EXPECT_EQ(15, when.wDay);
    EXPECT_EQ(10, when.wHour);
    EXPECT_EQ(20, when.wMinute);
    EXPECT_EQ(30, when.wSecond);
}

} // namespace
