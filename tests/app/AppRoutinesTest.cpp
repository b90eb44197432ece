// The small routines the whole program stands on: the values under the
// product's registry key, the language texts and the start-up language, the
// own-message token, the worker thread base and unique names.

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>

#include "CThreadBasic.h"
#include "DListBox.h"
#include "MTabLayout.h"
#include "KeyboardDlg.h"
#include "LanguageText.h"
#include "OwnMessage.h"
#include "ProductRegistry.h"
#include "WaitFor.h"
#include "storage/TempFolder.h"

namespace {

// A key of the test's own below HKEY_CURRENT_USER, removed afterwards; it
// does not exist until a routine creates it.
class TestKey
{
public:
    TestKey()
    {
        // The process id separates test programs running at once, and the counter separates the
        // keys within one. The first key of process 4120 ends in "4120_0", the next in "4120_1".
        static std::atomic<int> counter{0};
        m_path.Format(L"SOFTWARE\\PelkorTest\\%lu_%d", GetCurrentProcessId(), counter++);
    }
    ~TestKey()
    {
        // Fails without harm when the test never created the key, so the result is ignored. The
        // parent below goes by RegDeleteKeyW instead, which refuses a key that still has subkeys.
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path);
        RegDeleteKeyW(HKEY_CURRENT_USER, L"SOFTWARE\\PelkorTest");  // when no other test's key is left
    }
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    const wchar_t* Path() const { return m_path; }
    bool Exists() const
    {
        HKEY key = nullptr;
        // Opens and never creates, so that asking does not bring about the very key being looked
        // for.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, m_path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    void Create() const
    {
        HKEY key = nullptr;
        // A failed ASSERT leaves only this function, not the calling test, and needs it to return
        // void. The handle is closed at once because only the key itself is wanted.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, m_path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // A value of another type than REG_SZ.
    void SetDword(const wchar_t* name, DWORD value) const
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, m_path, name, REG_DWORD, &value, sizeof(value));
    }
    std::wstring Text(const wchar_t* name) const
    {
        wchar_t text[64] = {};
        DWORD bytes = sizeof(text);
        if (RegGetValueW(HKEY_CURRENT_USER, m_path, name, RRF_RT_REG_SZ, nullptr, text, &bytes) != ERROR_SUCCESS)
            return L"<none>";
        return text;
    }

private:
    CString m_path;
};

TEST(ProductRegistry, AMissingKeyIsCreatedAndReadsZero)
{
    TestKey key;
    // Must come before the check of Exists(), as it is this read that creates the key.
    EXPECT_EQ(GetRegistryIntAt(key.Path(), L"exit_mode"), 0);
    EXPECT_TRUE(key.Exists());
}

TEST(ProductRegistry, ValuesAreDecimalTextsAndAnythingElseReadsZero)
{
    TestKey key;
    // The key has to exist first, because SetRegistryStringAt writes nothing without it.
    key.Create();
    SetRegistryStringAt(key.Path(), L"exit_mode", L"2");
    EXPECT_EQ(key.Text(L"exit_mode"), L"2");
    EXPECT_EQ(GetRegistryIntAt(key.Path(), L"exit_mode"), 2);
    SetRegistryStringAt(key.Path(), L"exit_mode", L"tray");
    EXPECT_EQ(GetRegistryIntAt(key.Path(), L"exit_mode"), 0);
    // Replaces both type and data under the same name. The number is not zero, so a result of 0
    // shows that the type was refused rather than the data read.
    key.SetDword(L"exit_mode", 7);
    EXPECT_EQ(GetRegistryIntAt(key.Path(), L"exit_mode"), 0);
    EXPECT_EQ(GetRegistryIntAt(key.Path(), L"missing"), 0);
}

TEST(ProductRegistry, SettingAValueWithoutTheKeyDoesNothing)
{
    TestKey key;
    SetRegistryStringAt(key.Path(), L"exit_mode", L"1");
    EXPECT_FALSE(key.Exists());
}

TEST(ProductRegistry, TheLanguageIdReadsZeroOnAFirstRun)
{
    TestKey key;
    // The first read finds no key and creates it, the second finds the key without a value. Both
    // ways have to end in 0.
    EXPECT_EQ(ReadLanguageIdAt(key.Path()), 0);
    EXPECT_TRUE(key.Exists());
    // The key now exists, still without the value.
    EXPECT_EQ(ReadLanguageIdAt(key.Path()), 0);
    WriteLanguageIdAt(key.Path(), 2052);
    EXPECT_EQ(key.Text(L"LCID"), L"2052");
    EXPECT_EQ(ReadLanguageIdAt(key.Path()), 2052);
}

TEST(LanguageId, AFirstRunTakesTheUserInterfaceLanguageAndStoresIt)
{
    TestKey key;
    // Worked out from the same system setting, so the test holds on a Windows of any language:
    // 2052 stays 2052, while all others, 1031 for example, become 1033.
    const int expected = GetUserDefaultUILanguage() == 2052 ? 2052 : 1033;
    // Cleared so that the value checked below can only come from the call, not from an earlier
    // test.
    g_languageId = 0;
    EXPECT_EQ(InitLanguageIdAt(key.Path()), expected);
    EXPECT_EQ(g_languageId, expected);
    EXPECT_EQ(key.Text(L"LCID"), std::to_wstring(expected));
}

TEST(LanguageId, AStoredValueIsTakenAsItStandsAndNotWrittenAgain)
{
    TestKey key;
    key.Create();
    // 1031 is neither of the two values a first run can choose, so getting it back proves that it
    // was read from the key.
    SetRegistryStringAt(key.Path(), L"LCID", L"1031");
    EXPECT_EQ(InitLanguageIdAt(key.Path()), 1031);
    EXPECT_EQ(g_languageId, 1031);
    EXPECT_EQ(key.Text(L"LCID"), L"1031");
}

class LanguageTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDirectoryW(folder + L"language", nullptr));
        // As the build writes them: UTF-16LE with a byte-order mark.
        std::wstring text = L"\xFEFF[KB.DIALOG]\r\n61=No device connected\r\n62=\x914D\x7F6E\r\n";
        // Text 63 is longer than the 259 characters a lookup returns. Id 61 appears again under
        // [Other], so a lookup that ignored the section would be noticed.
        text += L"63=" + std::wstring(300, L'x') + L"\r\n[Other]\r\n61=Elsewhere\r\n";
        HANDLE file = CreateFileW(folder + L"language\\1033.lan", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        // A fatal failure in SetUp keeps the test body from running, so no test reads a file that
        // was not written.
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        // The wide string goes out as it lies in memory, which on Windows is UTF-16LE; its first
        // character, U+FEFF, becomes the bytes FF FE. The length is in bytes and leaves out the
        // terminating null.
        WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
        CloseHandle(file);
    }

    CString Text(int id, const wchar_t* section = kDialogSection, int language = 1033)
    {
        return GetLanguageTextIn(folder.Path(), language, id, section);
    }

    TempFolder folder;
};

TEST_F(LanguageTextTest, ATextComesFromItsSectionOfTheLanguagesFile)
{
    EXPECT_EQ(Text(61), L"No device connected");
    EXPECT_EQ(Text(62), L"\x914D\x7F6E");
    EXPECT_EQ(Text(61, L"Other"), L"Elsewhere");
}

TEST_F(LanguageTextTest, AMissingIdSectionOrFileGivesAnEmptyText)
{
    // One part of the lookup is wrong at a time: an id after the last one, 63, then an unknown
    // section, then a language for which SetUp wrote no file.
    EXPECT_TRUE(Text(64).IsEmpty());
    EXPECT_TRUE(Text(61, L"Missing").IsEmpty());
    EXPECT_TRUE(Text(61, kDialogSection, 2052).IsEmpty());
}

TEST_F(LanguageTextTest, ALongTextIsCutAt259Characters)
{
    // 300 characters were written; the last 41 are dropped, and the lookup neither fails nor
    // returns an empty text.
    EXPECT_EQ(Text(63).GetLength(), 259);
}

TEST(OwnMessage, OnlyThisProcesssTokenIsOwn)
{
    const WPARAM token = GetOwnMessageToken();
    EXPECT_NE(token, 0u);
    EXPECT_EQ(GetOwnMessageToken(), token);
    EXPECT_TRUE(IsOwnMessage(token));
    EXPECT_FALSE(IsOwnMessage(0));
    EXPECT_FALSE(IsOwnMessage(token + 1));
    // Flips only the top bit of the 64-bit value. A comparison cut down to the lower 32 bits would
    // still take this for the token.
    EXPECT_FALSE(IsOwnMessage(token ^ (static_cast<WPARAM>(1) << 63)));
}

TEST(MakeUniqueName, TheFirstFreeNumberEvenWhenAThousandAreTaken)
{
    // Takes "P 1" to "P 1000", so that a search giving up after a thousand tries would fail here.
    std::vector<CString> taken;
    for (int n = 1; n <= 1000; ++n) {
        CString name;
        name.Format(L"P %d", n);
        taken.push_back(name);
    }
    EXPECT_EQ(MakeUniqueName(L"P", taken), L"P 1001");
    // The lowest gap is used, not the highest taken number plus one, which would give "P 3".
    EXPECT_EQ(MakeUniqueName(L"P", {L"P 2"}), L"P 1");
    // The comparison is exact: "M 2" does not take "m 2".
    EXPECT_EQ(MakeUniqueName(L"m", {L"m 1", L"M 2"}), L"m 2");
    EXPECT_EQ(MakeUniqueName(L"Macro", {}), L"Macro 1");
}

TEST(MakeUniqueName, TheWindowAvoidsTheNamesOfTheListOfItsDeviceType)
{
    KeyboardDlg dlg;
    // The class name in the string decides what is created; the static_cast does not check it, so
    // the two must agree.
    auto* page = static_cast<MTabLayout*>(dlg.CreateControl(L"MTabLayout", 501, CRect(), nullptr, TRUE, TRUE));
    ASSERT_NE(page, nullptr);
    auto* profiles = static_cast<DListBox*>(page->CreateControl(L"DListBox", 512, CRect(), nullptr, TRUE, TRUE));
    auto* macros = static_cast<DListBox*>(page->CreateControl(L"DListBox", 88, CRect(), nullptr, TRUE, TRUE));
    ASSERT_TRUE(profiles && macros);
    profiles->AddString(L"P 1", 1);
    profiles->AddString(L"P 2", 2);
    macros->AddString(L"m 1", 1);
    macros->AddString(L"M 2", 2);

    // With this type, the names come from list 512, which holds "P 1" and "P 2".
    dlg.m_deviceType = 650;
    EXPECT_EQ(dlg.MakeUniqueProfileName(L"P"), L"P 3");
    // A keyboard's profile list is not on any page: nothing is taken.
    dlg.m_deviceType = 150;
    EXPECT_EQ(dlg.MakeUniqueProfileName(L"P"), L"P 1");
    // The macro list 88 is still found with device type 150: "m 1" is taken there, while "M 2"
    // differs in case and leaves "m 2" free.
    EXPECT_EQ(dlg.MakeUniqueMacroName(L"m"), L"m 2");
}

class CountingThread : public CThreadBasic
{
public:
    // Stops the loop while this object is still whole. Left to the base destructor, the thread
    // could call Run() after `ticks` and this override are gone.
    ~CountingThread() { StopThread(INFINITE); }
    // Does one round and returns; the base class repeats it on the worker thread. The counter is
    // atomic because the test reads it from another thread.
    void Run() override { ++ticks; }
    std::atomic<int> ticks{0};
};

TEST(CThreadBasic, LoopsUntilStoppedAndThenIsGone)
{
    CountingThread thread;
    EXPECT_EQ(thread.m_period, 1);
    ASSERT_TRUE(thread.StartThread(5));
    // A second start is refused while the thread runs, and the period of the first one stays.
    EXPECT_FALSE(thread.StartThread(5));
    EXPECT_EQ(thread.m_period, 5);
    EXPECT_TRUE(thread.m_loopMode);
    // Three rounds prove a loop; a thread that ran once would stay at 1 until the deadline and
    // fail.
    ASSERT_TRUE(WaitFor([&] { return thread.ticks >= 3; }, 5000));
    ASSERT_TRUE(thread.StopThread(5000));
    EXPECT_FALSE(thread.IsThreadRunning());
    const int ticks = thread.ticks;
    // Gives a loop that had survived the stop the time to count further, which the next comparison
    // would show.
    Sleep(30);
    EXPECT_EQ(thread.ticks, ticks);
    // Stopping a thread that is already gone succeeds even without any waiting time, and the
    // destructor then does the same once more.
    EXPECT_TRUE(thread.StopThread(0));
}

} // namespace
