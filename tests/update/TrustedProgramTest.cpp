// The signature check on the stand-in program as the host script made it:
// signed by a throwaway certificate, unsigned, and changed after signing.

#include <gtest/gtest.h>

#include "TrustedProgram.h"
#include "UpdateFixtures.h"
#include "WaitFor.h"

namespace {

using updatetest::Exists;
using updatetest::Fixtures;

// A copy of a fixture program in a folder of the test's own, where its
// start marker will appear.
CString CopyProgram(const TempFolder& folder, const wchar_t* fixture)
{
    const CString copy = folder + fixture;
    EXPECT_TRUE(CopyFileW(Fixtures() + L"programs\\" + fixture, copy, FALSE)) << std::wstring(fixture);
    return copy;
}

TEST(TrustedProgram, TrustsOnlyASignatureThatVerifies)
{
    REQUIRE_FIXTURES();
    const CString programs = Fixtures() + L"programs\\";
    EXPECT_TRUE(IsSignatureTrusted(programs + L"signed.exe"));
    EXPECT_TRUE(IsSignatureTrusted(programs + L"library.exe"));
    EXPECT_FALSE(IsSignatureTrusted(programs + L"unsigned.exe"));
    EXPECT_FALSE(IsSignatureTrusted(programs + L"tampered.exe"));
    EXPECT_FALSE(IsSignatureTrusted(programs + L"no-such-program.exe"));
}

TEST(TrustedProgram, StartsTheSignedProgramAndRefusesTheOthers)
{
    REQUIRE_FIXTURES();
    TempFolder folder;
    const CString unsignedCopy = CopyProgram(folder, L"unsigned.exe");
    const CString tamperedCopy = CopyProgram(folder, L"tampered.exe");
    const CString signedCopy = CopyProgram(folder, L"signed.exe");

    EXPECT_FALSE(StartVerifiedProgram(unsignedCopy));
    EXPECT_FALSE(StartVerifiedProgram(tamperedCopy));
    EXPECT_FALSE(StartVerifiedProgram(folder + L"missing.exe"));
    // Signed, but a library: the check passes and the start fails.
    EXPECT_FALSE(StartVerifiedProgram(CopyProgram(folder, L"library.exe")));
    ASSERT_TRUE(StartVerifiedProgram(signedCopy));
    ASSERT_TRUE(WaitFor([&] { return Exists(signedCopy + L".started"); }));
    // Had either refused program been started before it, it would have
    // left its marker by now.
    EXPECT_FALSE(Exists(unsignedCopy + L".started"));
    EXPECT_FALSE(Exists(tamperedCopy + L".started"));
}

} // namespace
