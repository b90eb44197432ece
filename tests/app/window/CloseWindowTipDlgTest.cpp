// The close behaviour dialog run modally: it opens with the choice that
// "exit_mode" holds (the hide choice unless it is 2), OK stores the checked
// choice, and a click on a choice alone stores nothing. The product key's
// value is put back as it was.

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <optional>

#include "CRadioButton.h"
#include "CloseWindowTipDlg.h"
#include "ProductRegistry.h"

namespace {

constexpr wchar_t kExitMode[] = L"exit_mode";

// "exit_mode" as the test found it, put back at the end.
class ExitModeKept
{
public:
    ExitModeKept()
    {
        GetRegistryInt(kExitMode);  // makes the key when it is missing
        wchar_t text[64] = {};
        DWORD bytes = sizeof(text) - sizeof(wchar_t);
        if (RegGetValueW(HKEY_CURRENT_USER, GetProductKeyPath(), kExitMode, RRF_RT_REG_SZ, nullptr, text, &bytes) ==
            ERROR_SUCCESS)
            m_value = CString(text);
    }
    ~ExitModeKept()
    {
        if (m_value)
            SetRegistryString(kExitMode, *m_value);
        else
            Store(nullptr);
    }
    ExitModeKept(const ExitModeKept&) = delete;
    ExitModeKept& operator=(const ExitModeKept&) = delete;

    // A text value, or none for a missing value.
    static void Store(const wchar_t* text)
    {
        if (text)
            SetRegistryString(kExitMode, text);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, GetProductKeyPath(), kExitMode);
    }
    static CString Stored()
    {
        wchar_t text[64] = {};
        DWORD bytes = sizeof(text) - sizeof(wchar_t);
        if (RegGetValueW(HKEY_CURRENT_USER, GetProductKeyPath(), kExitMode, RRF_RT_REG_SZ, nullptr, text, &bytes) !=
            ERROR_SUCCESS)
            return L"<none>";
        return text;
    }

private:
    std::optional<CString> m_value;
};

// Runs the dialog modally and, once it shows, the step on its own thread.
void RunDialog(CloseWindowTipDlg& dialog, std::function<void()> step)
{
    static CloseWindowTipDlg* s_dialog = nullptr;
    static std::function<void()>* s_step = nullptr;
    s_dialog = &dialog;
    s_step = &step;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        if (!s_dialog->GetSafeHwnd() || !IsWindowVisible(s_dialog->GetSafeHwnd()))
            return;
        KillTimer(nullptr, id);
        (*s_step)();
    });
    dialog.DoModal(nullptr);
    KillTimer(nullptr, timer);
}

TEST(CloseWindowTipDlg, OpensWithTheStoredChoiceAndOkStoresTheCheckedOne)
{
    ExitModeKept kept;
    struct Case
    {
        const wchar_t* stored;
        bool exitChecked;
        const wchar_t* afterOk;
    };
    const Case cases[] = {
        {nullptr, false, L"1"}, {L"0", false, L"1"}, {L"1", false, L"1"}, {L"2", true, L"2"}, {L"7", false, L"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : L"none");
        ExitModeKept::Store(c.stored);
        CloseWindowTipDlg dialog;
        bool shown = false;
        RunDialog(dialog, [&] {
            shown = true;
            EXPECT_EQ(dialog.HideChoice()->GetCheck(), c.exitChecked ? 0 : 1);
            EXPECT_EQ(dialog.ExitChoice()->GetCheck(), c.exitChecked ? 1 : 0);
            // A click on a choice stores nothing; OK stores and closes.
            EXPECT_EQ(dialog.OnMessage(CloseWindowTipDlg::kExitChoiceId, 2, 0, 0), 1);
            EXPECT_EQ(ExitModeKept::Stored(), c.stored ? CString(c.stored) : CString(L"<none>"));
            EXPECT_EQ(dialog.OnMessage(CloseWindowTipDlg::kOkId, 2, 0, 0), 1);
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(ExitModeKept::Stored(), c.afterOk);
        dialog.DestroyWindow();
    }
}

} // namespace
