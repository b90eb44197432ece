// The routines behind the settings, firmware and key action commands: the
// firmware version comparison and the update program's place, the address
// of a stored web page action, the default names of the lists in another
// language, and the autostart entry on a key of the test's own.

#include <gtest/gtest.h>

#include <windows.h>

#include "AutostartEntry.h"
#include "FirmwareProgram.h"
#include "HttpDownloader.h"
#include "KeyboardDlg.h"
#include "StoredKeyAction.h"

namespace {

TEST(FirmwareProgram, ComparesBothVersionsAsHexadecimal)
{
    struct Case
    {
        int device;
        const wchar_t* layout;
        bool older;
    };
    const Case cases[] = {
        {0x0105, L"106", true},  {0x0105, L"105", false}, {0x0105, L"104", false},
        // Digits a to f are part of the device's number, not its end.
        {0x01A3, L"2", false},   {0x01A3, L"1A4", true},  {0x01A3, L"1a3", false},
        {0x0099, L"100", true},  {0x0109, L"108", false},
        // No answer, and a layout without a version, never start an update.
        {0, L"106", false},      {-1, L"106", false},     {0x0105, L"", false}, {0x0105, L"x1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFirmwareOlder(c.device, c.layout), c.older) << c.device << " " << std::wstring(c.layout);
}

TEST(FirmwareProgram, IsOnlyAPlainNameInsideTheFirmwareFolder)
{
    EXPECT_EQ(FirmwareProgramPath(L"C:\\Prog\\", L"Q770M_Update.exe"), L"C:\\Prog\\firmware\\Q770M_Update.exe");
    for (const wchar_t* name : {L"", L"..\\cmd.exe", L"sub\\a.exe", L"C:\\Windows\\a.exe", L"/a.exe", L".."})
        EXPECT_TRUE(FirmwareProgramPath(L"C:\\Prog\\", name).IsEmpty()) << std::wstring(name);
}

TEST(StoredKeyAction, OpensOnlyWebAddresses)
{
    struct Case
    {
        const wchar_t* description;
        const wchar_t* address;
    };
    const Case cases[] = {
        {L"example.com", L"http://example.com"},
        {L"www.example.com/a?b=1", L"http://www.example.com/a?b=1"},
        {L"localhost:8080/x", L"http://localhost:8080/x"},
        {L"  https://example.com  ", L"https://example.com"},
        {L"HTTP://Example.com", L"HTTP://Example.com"},
        {L"http://www.example.com", L"http://www.example.com"},
        // Any other scheme opens nothing.
        {L"file:///C:/Windows/system32/calc.exe", L""},
        {L"C:\\Windows\\notepad.exe", L""},
        {L"mailto:a@example.com", L""},
        {L"javascript:alert(1)", L""},
        {L"", L""},
        {L"http://", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebPageActionAddress(c.description), c.address) << std::wstring(c.description);
}

// What the web site and store buttons hand to the shell: only web addresses.
TEST(WebSiteButtons, OpenOnlyHttpAndHttpsAddresses)
{
    for (const wchar_t* address : {L"https://www.example.com/", L"http://example.com/shop?a=1", L"HTTPS://Example.com"})
        EXPECT_TRUE(IsWebAddress(address)) << std::wstring(address);
    for (const wchar_t* address : {L"www.example.com", L"file:///C:/Windows/notepad.exe", L"C:\\Windows\\notepad.exe",
                                   L"javascript:alert(1)", L"mailto:a@example.com", L"http://", L""})
        EXPECT_FALSE(IsWebAddress(address)) << std::wstring(address);
}

TEST(DefaultNames, TakeTheWordOfTheNewLanguage)
{
    struct Case
    {
        const wchar_t* item;
        int language;
        const wchar_t* result;
    };
    const CString word = L"WORD";
    const Case cases[] = {
        {L"配置方案 2", 1033, L"WORD 2"},
        {L"Profile 2", 1033, L"Profile 2"},
        {L"Profile 2", 2052, L"WORD 2"},
        {L"配置方案 2", 2052, L"配置方案 2"},
        {L"Profile", 2052, L"WORD"},
        {L"Prof", 2052, L"Prof"},
        {L"profile 2", 2052, L"profile 2"},
        {L"Profile 2", 1031, L"Profile 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceDefaultName(c.item, c.language, word, L"Profile", L"配置方案"), c.result)
            << std::wstring(c.item) << " " << c.language;
    EXPECT_EQ(ReplaceDefaultName(L"宏3", 1033, L"Macro", L"Macro", L"宏"), L"Macro3");
}

class AutostartEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_key.Format(L"SOFTWARE\\PelkorTest\\Run%lu", GetCurrentProcessId());
        RegDeleteTreeW(HKEY_CURRENT_USER, m_key);
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, m_key); }

    CString Value()
    {
        wchar_t text[512] = {};
        DWORD bytes = sizeof(text) - sizeof(wchar_t);
        DWORD type = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, m_key, L"Ostrel Q770", RRF_RT_ANY, &type, text, &bytes) != ERROR_SUCCESS)
            return L"<none>";
        return type == REG_SZ ? CString(text) : CString(L"<other type>");
    }

    CString m_key;
};

TEST_F(AutostartEntryTest, CheckedHoldsTheQuotedPathClearedHoldsNothing)
{
    EXPECT_FALSE(HasAutostartEntryAt(m_key));
    // Clearing without a key or a value is no failure.
    EXPECT_TRUE(SetAutostartEntryAt(m_key, false, L"C:\\x.exe"));

    ASSERT_TRUE(SetAutostartEntryAt(m_key, true, L"C:\\Program Files\\Ostrel Q770\\Pelkor.exe"));
    EXPECT_EQ(Value(), L"\"C:\\Program Files\\Ostrel Q770\\Pelkor.exe\"");
    EXPECT_TRUE(HasAutostartEntryAt(m_key));

    ASSERT_TRUE(SetAutostartEntryAt(m_key, false, L""));
    EXPECT_EQ(Value(), L"<none>");
    EXPECT_FALSE(HasAutostartEntryAt(m_key));
    EXPECT_FALSE(SetAutostartEntryAt(m_key, true, L""));
}

TEST_F(AutostartEntryTest, AValueOfAnyTypeCountsAsPresent)
{
    const DWORD number = 7;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, m_key, L"Ostrel Q770", REG_DWORD, &number, sizeof(number)),
              ERROR_SUCCESS);
    EXPECT_TRUE(HasAutostartEntryAt(m_key));
}

} // namespace
