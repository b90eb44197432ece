// Both update packages end to end against the local server: download,
// unpacking into the temp folder, signature check and start, and every way
// of stopping short of the start.

#include <gtest/gtest.h>

#include "UpdateFixtures.h"
#include "UpdatePackage.h"
#include "WaitFor.h"

namespace {

using updatetest::Address;
using updatetest::Exists;
using updatetest::Fixtures;

struct PackageCase {
    const wchar_t* kind;          // folder on the server
    const UpdatePackage* package;
    UpdateOutcome outcome;
    bool keepsArchive;            // the archive stays when it could not be opened
};

// A user data folder of the test's own, with its temp folder as RunUpdatePackage makes it.
struct DataFolder {
    TempFolder root;
    CString Temp() const { return UpdateTempFolder(root.Path()); }
};

void RunCase(const PackageCase& c, const DataFolder& data)
{
    HttpDownloader downloader;
    const CString base = Address(L"files/") + c.kind + L"/";
    EXPECT_EQ(c.outcome, RunUpdatePackage(*c.package, base, data.root.Path(), downloader, nullptr))
        << std::wstring(c.kind) << L" " << c.package->packageFile;
    EXPECT_EQ(c.keepsArchive, Exists(data.Temp() + c.package->packageFile)) << std::wstring(c.kind);
}

TEST(UpdatePackage, StartsOnlyACompleteSignedPackage)
{
    REQUIRE_FIXTURES();
    const PackageCase refused[] = {
        {L"unsigned", &kSoftwareSetupPackage, UpdateOutcome::NotStarted, false},
        {L"tampered", &kSoftwareSetupPackage, UpdateOutcome::NotStarted, false},
        {L"tampered", &kFirmwareToolPackage, UpdateOutcome::NotStarted, false},
        // Verifies, but does not start: the caller must not close for it.
        {L"library", &kSoftwareSetupPackage, UpdateOutcome::NotStarted, false},
        // The signed program and an entry that climbs out of the folder.
        {L"escape", &kSoftwareSetupPackage, UpdateOutcome::NotUnpacked, false},
        {L"notzip", &kFirmwareToolPackage, UpdateOutcome::NotUnpacked, true},
        {L"no-such-kind", &kSoftwareSetupPackage, UpdateOutcome::NotDownloaded, false},
        {L"noprogram", &kSoftwareSetupPackage, UpdateOutcome::NotStarted, false},
    };
    std::vector<std::unique_ptr<DataFolder>> refusedFolders;
    for (const PackageCase& c : refused) {
        refusedFolders.push_back(std::make_unique<DataFolder>());
        DataFolder& data = *refusedFolders.back();
        if (std::wstring(c.kind) == L"noprogram") {
            // A signed program that an earlier package left must not start for this one.
            ASSERT_TRUE(CreateDirectoryW(data.Temp(), nullptr));
            ASSERT_TRUE(CopyFileW(Fixtures() + L"programs\\signed.exe", data.Temp() + c.package->programFile, FALSE));
        }
        RunCase(c, data);
    }

    const PackageCase started[] = {
        {L"signed", &kSoftwareSetupPackage, UpdateOutcome::Started, false},
        {L"signed", &kFirmwareToolPackage, UpdateOutcome::Started, false},
    };
    for (const PackageCase& c : started) {
        DataFolder data;
        RunCase(c, data);
        const CString program = data.Temp() + c.package->programFile;
        ASSERT_TRUE(WaitFor([&] { return Exists(program + L".started"); })) << std::wstring(c.package->programFile);
        EXPECT_TRUE(Exists(data.Temp() + L"readme.txt"));
    }

    // Every refused program had the time the started ones took.
    for (size_t i = 0; i < refusedFolders.size(); ++i) {
        const CString marker = refusedFolders[i]->Temp() + refused[i].package->programFile + L".started";
        EXPECT_FALSE(Exists(marker)) << std::wstring(refused[i].kind);
    }
}

TEST(UpdatePackage, PostsTheDownloadProgressToTheWindow)
{
    REQUIRE_FIXTURES();
    updatetest::ProgressWindow window;
    DataFolder data;
    HttpDownloader downloader;
    EXPECT_EQ(UpdateOutcome::NotStarted, RunUpdatePackage(kSoftwareSetupPackage, Address(L"files/unsigned/"),
                                                          data.root.Path(), downloader, window.Get()));
    std::vector<LPARAM> values;
    for (const auto& posted : window.Take()) {
        EXPECT_EQ(kDownloadProgressMessage, posted.first);
        values.push_back(posted.second);
    }
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(2, values.front());
    EXPECT_EQ(100, values.back());
    for (LPARAM v : values) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 100);
    }
}

TEST(UpdatePackage, NeedsAnAbsoluteDataFolder)
{
    HttpDownloader downloader;
    EXPECT_EQ(UpdateOutcome::NotDownloaded,
              RunUpdatePackage(kSoftwareSetupPackage, L"http://127.0.0.1:9/", L"", downloader, nullptr));
    EXPECT_EQ(UpdateOutcome::NotDownloaded,
              RunUpdatePackage(kSoftwareSetupPackage, L"http://127.0.0.1:9/", L"relative\\", downloader, nullptr));
    EXPECT_FALSE(Exists(L"relative"));
}

} // namespace
