// The edit field's native edit window and the lists' in-place editor under
// the virtual display, driven by window messages from inside the test:
// showing and hiding, typing with the text kept in step, Enter and the loss
// of the focus, refused characters, digits only and the length limit, the
// colours, the font handed over before the old one goes, and the popup form
// over a layered window.

#include <gtest/gtest.h>

#include <string>

#include "CEditWindow.h"
#include "CEditWnd.h"
#include "MButton.h"
#include "MEdit.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"

using zemutest::PumpPending;
using zemutest::PumpUntil;
using zemutest::TestDialog;

namespace {

// Characters as the keyboard delivers them to the focused window.
void Type(HWND hwnd, const std::wstring& text)
{
    // The characters go straight to the window procedure with a repeat count of 1. Each is fully
    // handled before the next, so texts and notes can be checked right after the call.
    for (wchar_t ch : text) SendMessageW(hwnd, WM_CHAR, ch, 1);
}

void PressEnter(HWND hwnd)
{
    // Enter reaches an edit window both as a key and as a character, so all three messages are
    // sent. A handler that reacted to both would show up as a second notification.
    SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 1);
    SendMessageW(hwnd, WM_CHAR, VK_RETURN, 1);
    SendMessageW(hwnd, WM_KEYUP, VK_RETURN, 0xC0000001);
}

CString TextOf(HWND hwnd)
{
    // Holds 255 characters and the terminator, and a longer text would be cut. The zero fill makes
    // a failed read come out as an empty string.
    wchar_t buffer[256] = {};
    GetWindowTextW(hwnd, buffer, 256);
    return CString(buffer);
}

void Click(HWND hwnd, int x, int y)
{
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// An owner of the in-place editor: a plain titled control that drops the
// editor when it loses the focus, as the lists do.
class EditOwner : public MControlFont
{
public:
    EditOwner(MObject* parent, UINT id, CRect rect)
        : MControlFont(parent, id, rect, L"first", TRUE, TRUE, TRUE)
    {
    }
    ~EditOwner() override
    {
        // The pointer can already be null here, because an editor window that ends by itself
        // clears it through the slot given to SetOwnerSlot.
        if (editor) {
            editor->Detach();
            editor->DestroyWindow();
        }
    }
    void DrawControl(HDC&, CRect) override {}
    BOOL SetControlFocus(BOOL focus) override
    {
        // Each call is recorded, so a test can tell one loss of the focus from several. Losing it
        // hides the editor but keeps the object, and the pointer stays valid.
        focusCalls.push_back(focus);
        if (!focus && editor) editor->ShowWindow(SW_HIDE);
        return TRUE;
    }
    std::vector<BOOL> focusCalls;
    CEditWindow* editor = nullptr;
};

class WindowEdit : public testing::Test
{
protected:
    void Open(BOOL layered = FALSE)
    {
        // Layering is switched on while the dialog initialises, before the field exists, because
        // the field's native window takes its form, child or popup, from the kind of dialog it
        // belongs to.
        dialog.onInit = [layered](TestDialog& d) {
            if (layered) d.SetLayeredWindow(TRUE);
        };
        ASSERT_TRUE(dialog.Open(CRect(100, 100, 500, 400)));
        dialog.ShowWindow(SW_SHOW);
        // The native edit can take the keyboard focus as expected when its top-level window is the
        // active one.
        SetActiveWindow(dialog.GetSafeHwnd());
        edit = static_cast<MEdit*>(dialog.CreateControl(L"MEdit", 41, CRect(40, 50, 240, 80), L"tip", 1, 1));
        ASSERT_NE(edit, nullptr);
        other = static_cast<MButton*>(dialog.CreateControl(L"MButton", 42, CRect(40, 150, 140, 180), L"x", 1, 1));
        UpdateWindow(dialog.GetSafeHwnd());
    }
    // Null until the field has first been opened, since the native window is made on demand. Tests
    // therefore call this after a press or ShowEdit.
    HWND NativeEdit() { return edit->GetEditWindow() ? edit->GetEditWindow()->GetSafeHwnd() : nullptr; }
    // Picks out one control's codes in the order they arrived, so notes from the other button do
    // not disturb the comparison.
    std::vector<UINT> Codes(UINT id)
    {
        std::vector<UINT> codes;
        for (const auto& n : dialog.notes)
            if (n.id == id) codes.push_back(n.code);
        return codes;
    }

    zemutest::WindowScope scope;
    // Declared after the scope, so the dialog is destroyed before it.
    TestDialog dialog;
    MEdit* edit = nullptr;
    MButton* other = nullptr;
};

} // namespace

TEST_F(WindowEdit, APressOpensTheNativeEditOverTheTextWithTheCaretAfterIt)
{
    Open();
    edit->SetTitle(L"abc");
    Click(dialog.GetSafeHwnd(), 100, 65);
    const HWND native = NativeEdit();
    ASSERT_NE(native, nullptr);
    EXPECT_TRUE(IsWindowVisible(native));
    EXPECT_EQ(GetFocus(), native);
    EXPECT_EQ(GetParent(native), dialog.GetSafeHwnd());
    EXPECT_TRUE(GetWindowLongW(native, GWL_STYLE) & WS_CHILD);
    wchar_t cls[64] = {};
    GetClassNameW(native, cls, 64);
    EXPECT_STREQ(cls, L"KXEditWindow");
    RECT r;
    GetWindowRect(native, &r);
    MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    // The native window sits 6 pixels inside the field's left and right sides and 3 inside its top
    // and bottom: 40 + 6, 50 + 3, 240 - 6, 80 - 3.
    EXPECT_EQ(CRect(r), CRect(46, 53, 234, 77));
    EXPECT_EQ(TextOf(native), CString(L"abc"));
    DWORD start = 0, end = 0;
    SendMessageW(native, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Equal ends mean a caret without a selection, here behind the three characters, so typing
    // adds to the text instead of replacing it.
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 3u);
    EXPECT_TRUE(edit->IsEditFocused());
    EXPECT_TRUE(edit->IsFocused());
    // Shown (30) and pressed (1), then released (2).
    EXPECT_EQ(Codes(41), (std::vector<UINT>{30, 1, 2}));
}

TEST_F(WindowEdit, TypingKeepsTheTitleInStepEnterEndsAndTheFocusLeavingHides)
{
    Open();
    Click(dialog.GetSafeHwnd(), 100, 65);
    const HWND native = NativeEdit();
    ASSERT_NE(native, nullptr);
    dialog.notes.clear();
    Type(native, L"Hi");
    // GetTitleEx reads the title and leaves the edit open. GetTitle would hide the native window,
    // as the next test shows, and end the typing early.
    EXPECT_EQ(edit->GetTitleEx(), CString(L"Hi"));
    EXPECT_EQ(Codes(41), (std::vector<UINT>{26, 26}));
    EXPECT_EQ(edit->GetEditText(), CString(L"Hi"));
    EXPECT_TRUE(IsWindowVisible(native));

    dialog.notes.clear();
    PressEnter(native);
    // Enter reports 29 and leaves the window open; it takes the press on the other control to hide
    // it.
    EXPECT_EQ(Codes(41), (std::vector<UINT>{29}));
    EXPECT_TRUE(IsWindowVisible(native));

    // A press on another control: the field loses the library focus.
    dialog.notes.clear();
    Click(dialog.GetSafeHwnd(), 90, 165);
    EXPECT_FALSE(IsWindowVisible(native));
    const auto codes = Codes(41);
    EXPECT_FALSE(codes.empty());
    // Leaving the field may report the end more than once, so the number is left open, but no
    // other code may be mixed in.
    for (UINT code : codes) EXPECT_EQ(code, 29u);
    EXPECT_EQ(edit->GetTitleEx(), CString(L"Hi"));
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_EQ(edit->GetState(), 0);
}

TEST_F(WindowEdit, ReadingTheTitleWhileEditingTakesTheTypedTextBack)
{
    Open();
    Click(dialog.GetSafeHwnd(), 100, 65);
    const HWND native = NativeEdit();
    ASSERT_NE(native, nullptr);
    // Text set straight into the window, as a paste would, without the
    // change reaching the field yet.
    SetWindowTextW(native, L"pasted");
    // GetEditText looks at the native window and leaves it showing. GetTitle then takes the same
    // text over into the field and hides the window, after which GetEditText answers from the
    // field.
    EXPECT_EQ(edit->GetEditText(), CString(L"pasted"));
    EXPECT_TRUE(IsWindowVisible(native));
    EXPECT_EQ(edit->GetTitle(), CString(L"pasted"));
    EXPECT_FALSE(IsWindowVisible(native));
    // Never shown again: the field answers its title.
    EXPECT_EQ(edit->GetEditText(), CString(L"pasted"));
}

TEST_F(WindowEdit, RefusedCharactersDigitsOnlyAndTheLimit)
{
    struct Case
    {
        const char* name;
        int charMessage;
        int digits;
        int limit;
        const wchar_t* typed;
        const wchar_t* kept;
    } cases[] = {
        {"characters refused", 0, 0, 120, L"abc", L""},
        {"digits only", 1, 1, 120, L"1a2b3", L"123"},
        {"limit", 1, 0, 4, L"abcdef", L"abcd"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MEdit* field = static_cast<MEdit*>(dialog.CreateControl(L"MEdit", 50, CRect(40, 250, 240, 280), L"", 1, 1));
        // The three settings are made before ShowEdit creates the native window, so they have to
        // be kept by the field and applied at creation. "1a2b3" then loses its letters and becomes
        // "123", and "abcdef" stops at 4 characters.
        field->EnableCharMessage(c.charMessage);
        field->SetNumberOnly(c.digits);
        field->SetLimitText(c.limit);
        field->ShowEdit();
        ASSERT_NE(field->GetEditWindow(), nullptr);
        const HWND native = field->GetEditWindow()->GetSafeHwnd();
        Type(native, c.typed);
        EXPECT_EQ(TextOf(native), CString(c.kept));
        EXPECT_EQ(field->GetEditText(), CString(c.kept));
        // The refusal concerns typed characters, so a title set by the program must still reach
        // the open window.
        if (!c.charMessage) {
            // The text can still be set.
            field->SetTitle(L"set");
            EXPECT_EQ(TextOf(native), CString(L"set"));
        }
        // Taking the field out must end its native window too, or each case would leave one behind
        // on the dialog.
        dialog.GetPaintManager()->RemoveControl(field);
        EXPECT_FALSE(IsWindow(native));
    }
}

TEST_F(WindowEdit, TheNativeEditTakesTheFieldsColoursAndANewFontBeforeTheOldGoes)
{
    Open();
    edit->SetEditBKColor(RGB(0x20, 0x40, 0x60));
    edit->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
    edit->ShowEdit();
    const HWND native = NativeEdit();
    ASSERT_NE(native, nullptr);
    // Forces the erase and the paint to happen now, so the pixel read next shows the colour set
    // above.
    RedrawWindow(native, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(zemutest::WindowPixel(native, 150, 3), 0x204060u);

    const HFONT before = reinterpret_cast<HFONT>(SendMessageW(native, WM_GETFONT, 0, 0));
    ASSERT_EQ(before, edit->GetDefaultFont());
    edit->SetEditFont(L"Open Sans Semibold", 14, 1, 0, 0);
    const HFONT after = reinterpret_cast<HFONT>(SendMessageW(native, WM_GETFONT, 0, 0));
    EXPECT_EQ(after, edit->GetDefaultFont());
    // The handles differ because the new font is made while the old one still exists; a font
    // deleted first could have its handle value used again.
    EXPECT_NE(after, before);
    EXPECT_EQ(GetObjectType(after), static_cast<DWORD>(OBJ_FONT));
    // GetObjectType answers 0 for a handle that is no longer a GDI object, so the old font was
    // deleted and not leaked. By then the window already uses the new one.
    EXPECT_EQ(GetObjectType(before), 0u);
    LOGFONTW lf = {};
    GetObjectW(after, sizeof(lf), &lf);
    EXPECT_EQ(lf.lfHeight, -14);
    EXPECT_GE(lf.lfWeight, FW_BOLD);
}

TEST_F(WindowEdit, OverALayeredWindowTheNativeEditIsAPopupAtTheScreenPlace)
{
    Open(TRUE);
    edit->SetTitle(L"abc");
    edit->ShowEdit();
    const HWND native = NativeEdit();
    ASSERT_NE(native, nullptr);
    EXPECT_TRUE(GetWindowLongW(native, GWL_STYLE) & WS_POPUP);
    RECT r;
    GetWindowRect(native, &r);
    POINT origin = {0, 0};
    ClientToScreen(dialog.GetSafeHwnd(), &origin);
    // A popup is placed in screen coordinates, so the 6 and 3 pixel insets are the same as for the
    // child form, moved by the origin of the dialog's client area.
    EXPECT_EQ(CRect(r), CRect(origin.x + 46, origin.y + 53, origin.x + 234, origin.y + 77));
    // Its changes still reach the field.
    dialog.notes.clear();
    Type(native, L"d");
    EXPECT_EQ(edit->GetTitleEx(), CString(L"abcd"));
    EXPECT_EQ(Codes(41), (std::vector<UINT>{26}));
}

TEST_F(WindowEdit, TheInPlaceEditorOpensOverItsOwnerAndReportsEachChangeOnce)
{
    Open();
    auto* owner = new EditOwner(&dialog, 60, CRect(20, 200, 220, 230));
    // Made with new and not through CreateControl, so the manager has to be set by hand before the
    // control is added to it.
    owner->SetManager(dialog.GetPaintManager());
    // Set before Init, because the editor takes its ES_CENTER style from the owner's alignment
    // when its window is created.
    owner->SetAlignment(DT_CENTER);
    dialog.GetPaintManager()->AddControl(1, owner);
    auto* editor = new CEditWindow;
    editor->SetEditColors(0x080808, 0xE6E6E6);
    // The empty rectangle leaves the place to the editor, which works it out from the owner. The
    // spare height is shared, (30 - 20) / 2 = 5, giving 205 to 225.
    editor->Init(owner, CRect());
    // Tells the editor which pointer to clear when its window ends. Without it the owner's
    // destructor would go on to use an editor that is gone.
    editor->SetOwnerSlot(&owner->editor);
    owner->editor = editor;
    const HWND native = editor->GetSafeHwnd();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(GetFocus(), native);
    EXPECT_TRUE(GetWindowLongW(native, GWL_STYLE) & ES_CENTER);
    RECT r;
    GetWindowRect(native, &r);
    MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    // Font 18: a 20-pixel box centred in the 30-pixel owner, 6 in from its sides.
    EXPECT_EQ(CRect(r), CRect(26, 205, 214, 225));
    DWORD start = 1, end = 0;
    SendMessageW(native, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The whole of "first" is selected on opening, so the single x typed below replaces it and the
    // title becomes "x".
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    LOGFONTW lf = {};
    GetObjectW(editor->GetFont(), sizeof(lf), &lf);
    EXPECT_EQ(lf.lfHeight, 24);

    dialog.notes.clear();
    Type(native, L"x");
    EXPECT_EQ(owner->GetTitle(), CString(L"x"));
    // The same text again reports nothing.
    SetWindowTextW(native, L"x");
    // One report for the typed x and none for setting the same text again: the editor compares
    // texts and reports real changes.
    EXPECT_EQ(Codes(60), (std::vector<UINT>{26}));
    // Enter drops the owner's focus.
    PressEnter(native);
    EXPECT_EQ(owner->focusCalls, (std::vector<BOOL>{FALSE}));
    EXPECT_FALSE(IsWindowVisible(native));

    // The window's end clears the owner's pointer.
    DestroyWindow(native);
    EXPECT_EQ(owner->editor, nullptr);
}

TEST_F(WindowEdit, TheDelayEditorTakesDigitsUpToItsLimit)
{
    Open();
    auto* owner = new EditOwner(&dialog, 61, CRect(20, 200, 220, 230));
    dialog.GetPaintManager()->AddControl(1, owner);
    auto* editor = new CEditWindow;
    editor->SetDigitsOnly(1);
    editor->SetTextLimit(5);
    editor->Init(owner, CRect(120, 205, 210, 225));
    editor->SetOwnerSlot(&owner->editor);
    owner->editor = editor;
    const HWND native = editor->GetSafeHwnd();
    ASSERT_NE(native, nullptr);
    // Empties the text taken from the owner's title, so that the result holds nothing but what is
    // typed.
    SetWindowTextW(native, L"");
    Type(native, L"12a34-5678");
    // From "12a34-5678" the letter and the dash are refused without using up the limit. The digits
    // 1 to 5 fill it, and 6, 7 and 8 are dropped.
    EXPECT_EQ(TextOf(native), CString(L"12345"));
    EXPECT_EQ(owner->GetTitle(), CString(L"12345"));
}
