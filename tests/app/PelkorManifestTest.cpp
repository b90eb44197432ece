// The program file carries the application manifest that selects version 6
// of the common controls.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

TEST(PelkorManifest, TheProgramSelectsCommonControls6)
{
    // Loaded as data only, so none of the program's code runs in the test process.
    HMODULE program = LoadLibraryExW(L"Pelkor.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr) << "Pelkor.exe is built beside the tests";
    // Resource type 24 is RT_MANIFEST, and ID 1 is the one Windows reads when it creates a process
    // from an executable.
    HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    const auto* text = static_cast<const char*>(LockResource(LoadResource(program, found)));
    ASSERT_NE(text, nullptr);
    // Resource data has no guaranteed terminating zero, so the length comes from SizeofResource.
    const std::string manifest(text, SizeofResource(program, found));
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("publicKeyToken=\"6595b64144ccf1df\""), std::string::npos);
    FreeLibrary(program);
}
