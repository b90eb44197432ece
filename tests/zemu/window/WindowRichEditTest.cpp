// The windowless rich edit in a real window: its text host's answers to the
// text services, typing through them once focused, the tip, read-only and
// password fields, the context menu, scroll bars and the wheel, the message
// wrappers and rich-text files.

#include <gtest/gtest.h>

#include <filesystem>

#include "CTxtWinHost.h"
#include "HostProgram.h"
#include "zemu/ZemuTestCanvas.h"
#include "MScroll.h"
#include "RichEditWindow.h"
#include "zemu/ControlHost.h"
#include "zemu/ZemuTestControls.h"

using zemutest::RecordingEdit;
using zemutest::RichEditWindow;

namespace {

// Ten lines with no break after the last one, so the line count is 10. The fields that use it are
// 70 pixels high, too low to show them all, and that is what makes them scroll.
const wchar_t kLongText[] = L"one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven\r\neight\r\nnine\r\nten";

// Opens a fresh window for each test. Fields are heap objects handed to the window through Add,
// and no test deletes one.
class WindowRichEdit : public testing::Test
{
protected:
    RichEditWindow w;

    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
    // window without checking it again.
    void SetUp() override { ASSERT_TRUE(w.Open()); }

    // Ids count up from 50 by the number of controls already in the dialog, so the first field
    // gets 50 and the next 51. The style has to be set before Add, because the text host comes
    // into being there and takes its first answers from the owner's style.
    RecordingEdit* AddEdit(CRect rect, const wchar_t* tip = L"", DWORD style = 0)
    {
        auto* edit = new RecordingEdit(&w.dialog, 50 + static_cast<UINT>(w.dialog.GetControls().size()), rect, tip,
                                       TRUE, TRUE);
        // Zero means "keep the style the constructor gave", not "clear it".
        if (style) edit->SetWinStyle(style);
        return w.Add(edit);
    }
    static DWORD Bits(CTxtWinHost* host)
    {
        DWORD bits = 0;
        // The first argument is a mask of the bits asked about; all ones asks for the whole set.
        host->TxGetPropertyBits(0xFFFFFFFF, &bits);
        return bits;
    }
    // The line number comes back through the pointer, not as the return value. Without a text host
    // the pointer's target is left alone, so this would then answer 0, the same as a view at the
    // top.
    static LRESULT FirstVisibleLine(MRichEdit* edit)
    {
        LRESULT line = 0;
        edit->TxSendMessage(EM_GETFIRSTVISIBLELINE, 0, 0, &line);
        return line;
    }
};

} // namespace

TEST_F(WindowRichEdit, TheHostReportsTheOwnersStyle)
{
    // The wrap and scroll bar answers are both derived from the style. ES_MULTILINE and ES_CENTER
    // are not scroll bits and must not leak into the bars, so the third row expects 0 there
    // although its style is not empty.
    const struct
    {
        DWORD style;
        bool wraps;
        DWORD scrollBars;
    } cases[] = {
        {ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, true, WS_VSCROLL | ES_AUTOVSCROLL},
        {ES_AUTOHSCROLL | WS_HSCROLL, false, ES_AUTOHSCROLL | WS_HSCROLL},
        {ES_MULTILINE | ES_CENTER, true, 0},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style);
        // Rows are 40 pixels apart and 30 high (20 to 50, 60 to 90, 100 to 130), so the fields do
        // not overlap.
        RecordingEdit* edit = AddEdit(CRect(20, 20 + 40 * row, 260, 50 + 40 * row), L"", c.style);
        ++row;
        CTxtWinHost* host = edit->GetTextHost();
        ASSERT_NE(host, nullptr);
        EXPECT_EQ((host->GetFlags() & CTxtWinHost::kWordWrap) != 0, c.wraps);
        EXPECT_EQ((Bits(host) & TXTBIT_WORDWRAP) != 0, c.wraps);
        DWORD bars = 0;
        host->TxGetScrollBars(&bars);
        EXPECT_EQ(bars, c.scrollBars);
        EXPECT_EQ(host->GetParaFormat().wAlignment, (c.style & ES_CENTER) ? PFA_CENTER : PFA_LEFT);
    }
    // The dialog's list holds base pointers, so the cast is right only while its front is a rich
    // edit. That is the field of the first row, which is multiline.
    CTxtWinHost* host = static_cast<MRichEdit*>(w.dialog.GetControls().front())->GetTextHost();
    const DWORD bits = Bits(host);
    EXPECT_TRUE(bits & TXTBIT_MULTILINE);
    EXPECT_TRUE(bits & TXTBIT_RICHTEXT);
    EXPECT_TRUE(bits & TXTBIT_HIDESELECTION);
    EXPECT_FALSE(bits & (TXTBIT_READONLY | TXTBIT_USEPASSWORD));
    DWORD masked = 0;
    // Only bits inside the mask may come back: the host also has TXTBIT_RICHTEXT and
    // TXTBIT_HIDESELECTION set, yet the answer must be exactly the one bit.
    host->TxGetPropertyBits(TXTBIT_MULTILINE, &masked);
    EXPECT_EQ(masked, static_cast<DWORD>(TXTBIT_MULTILINE));
    // The limit follows the owner's; 0 or less means the text services' own.
    EXPECT_EQ(host->GetMaxLength(), 256);
    host->SetLimitText(0);
    EXPECT_EQ(host->GetMaxLength(), 32767);
    // Starting from the opposite value proves that the host writes its answer.
    TXTBACKSTYLE back = TXTBACK_OPAQUE;
    host->TxGetBackStyle(&back);
    EXPECT_EQ(back, TXTBACK_TRANSPARENT);
}

TEST_F(WindowRichEdit, FontsAddEffectsAndColoursReachTheTextServices)
{
    RecordingEdit* edit = AddEdit(CRect(20, 20, 260, 50));
    CTxtWinHost* host = edit->GetTextHost();
    EXPECT_FALSE(host->GetCharFormat().dwEffects & CFE_BOLD);   // the default font: weight 400
    // Character heights are in twips, 1440 to the inch, taken at 96 pixels per inch: 12 pixels
    // give 180, and the 14 below give 210.
    EXPECT_EQ(host->GetCharFormat().yHeight, 12 * 1440 / 96);
    edit->SetFont(L"Open Sans Semibold", 14, TRUE, FALSE, FALSE);
    EXPECT_TRUE(host->GetCharFormat().dwEffects & CFE_BOLD);
    edit->SetFont(L"Open Sans Semibold", 14, FALSE, FALSE, FALSE);
    EXPECT_TRUE(host->GetCharFormat().dwEffects & CFE_BOLD);    // never cleared
    EXPECT_EQ(host->GetCharFormat().yHeight, 14 * 1440 / 96);

    edit->SetControlTitle(L"red");
    edit->SetTextColor(Gdiplus::Color(0xFFFF0000));
    // A COLORREF keeps red in its low byte, while ARGB keeps it in the third, so opaque red
    // 0xFFFF0000 turns into 0x0000FF.
    EXPECT_EQ(edit->GetTextColor(), 0x0000FFu);
    CHARFORMAT2W format = {};
    edit->GetDefaultCharFormat(format);
    EXPECT_EQ(format.crTextColor, 0x0000FFu);
    // The default format covers text still to come. Selecting a character checks that text already
    // in the field took the colour too.
    edit->SetSel(0, 1);
    edit->GetSelectionCharFormat(format);
    EXPECT_EQ(format.crTextColor, 0x0000FFu);
    // The host's own ARGB setter: black becomes one higher.
    host->SetColor(0xFF000000);
    // The one is added before the byte order is swapped: 0xFF000001 is blue 1, and blue is the
    // high byte of a COLORREF, hence 0x010000. The other paths in these tests end at 0x000001,
    // which is red 1.
    EXPECT_EQ(host->GetCharFormat().crTextColor, 0x010000u);
    const COLORREF system = GetSysColor(COLOR_WINDOWTEXT);
    // The expected value depends on the user's colour scheme, so it is read from the system; only
    // a black one is raised to 0x000001.
    EXPECT_EQ(host->TxGetSysColor(COLOR_WINDOWTEXT), system == 0 ? 0x000001u : system);
}

TEST_F(WindowRichEdit, BlackTextStaysOpaqueInALayeredWindow)
{
    // The colour is set before AddControl, so the host picks it up while it is being attached.
    // Whether black is raised then depends on the manager's layered flag at that moment.
    auto attachBlack = [&](UINT id, CRect rect) {
        auto* edit = new RecordingEdit(&w.dialog, id, rect, L"", TRUE, TRUE);
        edit->SetTextColor(Gdiplus::Color(0xFF000000));
        w.Pm()->AddControl(1, edit);
        return edit;
    };
    RecordingEdit* plain = attachBlack(60, CRect(20, 20, 260, 50));
    // The flag is on only while the second field is attached. The first field's host already
    // exists and keeps its true black.
    w.Pm()->SetLayeredWindow(TRUE);
    RecordingEdit* layered = attachBlack(61, CRect(20, 60, 260, 90));
    w.Pm()->SetLayeredWindow(FALSE);
    EXPECT_EQ(plain->GetTextHost()->GetCharFormat().crTextColor, 0x000000u);
    EXPECT_EQ(layered->GetTextHost()->GetCharFormat().crTextColor, 0x000001u);
    // A colour the owner sets later never reaches the host as black.
    plain->SetTextColor(Gdiplus::Color(0xFF000000));
    EXPECT_EQ(plain->GetTextHost()->GetCharFormat().crTextColor, 0x000001u);
}

TEST_F(WindowRichEdit, ARequestedResizeGrowsTheClientRectangleFromItsCorner)
{
    RecordingEdit* edit = AddEdit(CRect(20, 20, 260, 50));
    CTxtWinHost* host = edit->GetTextHost();
    const CRect before = host->GetControlRect();
    REQRESIZE request = {};
    // The request starts at 0,0 and only its size counts. A client rectangle whose corner is at
    // 25,25 becomes 25,25 to 225,55 and does not jump to the origin.
    request.rc = {0, 0, 200, 30};
    host->TxNotify(EN_REQUESTRESIZE, &request);
    EXPECT_EQ(host->GetControlRect(), CRect(before.left, before.top, before.left + 200, before.top + 30));
    // In HIMETRIC at the window's pixels per inch.
    HDC dc = w.Pm()->GetPaintDC();
    // HIMETRIC has 2540 units to the inch. At 96 pixels per inch 200 pixels give 5291.67, which
    // MulDiv rounds to 5292, and 30 pixels give 794.
    EXPECT_EQ(host->GetExtent().cx, MulDiv(200, 2540, GetDeviceCaps(dc, LOGPIXELSX)));
    EXPECT_EQ(host->GetExtent().cy, MulDiv(30, 2540, GetDeviceCaps(dc, LOGPIXELSY)));
}

TEST_F(WindowRichEdit, TheTextServicesFollowTheHostsLaterSettings)
{
    RecordingEdit* edit = AddEdit(CRect(20, 20, 260, 50));
    // The skin shows through the text area.
    EXPECT_EQ(w.CountPixels(CRect(30, 28, 250, 42), [](DWORD rgb) { return rgb == 0x303030; }), 220 * 14);
    // The text is laid out in the client rectangle from the start, and
    // follows it to a new place.
    edit->SetControlTitle(L"abc def");
    EXPECT_EQ(edit->GetLineCount(), 1);
    // The text area lies 5 pixels inside the field, so a field at 20,20 has its first character at
    // 25,25, and one moved to 40,60 has it at 45,65.
    EXPECT_EQ(edit->PosFromChar(0), CPoint(25, 25));
    edit->SetRect(CRect(40, 60, 200, 90));
    EXPECT_EQ(edit->PosFromChar(0), CPoint(45, 65));
    EXPECT_EQ(edit->GetLineCount(), 1);
    // A new limit holds for typing.
    edit->SetLimitText(9);
    w.Click(100, 75);
    // The click put the caret wherever it landed; this moves it to the end so that the typed
    // characters are appended.
    edit->SetSel(-1, -1);
    w.Type(L"ghijk");
    EXPECT_EQ(CString(edit->GetControlTitle()), CString(L"abc defgh"));
}

TEST_F(WindowRichEdit, TypingReachesTheTextServicesOnceTheFieldHasTheFocus)
{
    RecordingEdit* edit = AddEdit(CRect(20, 20, 260, 50));
    w.Type(L"x");
    EXPECT_EQ(CString(edit->GetControlTitle()), CString(L""));   // no focus: nothing arrives

    w.Click(100, 35);
    EXPECT_TRUE(edit->IsFocused());
    // An assertion rather than an expectation, because the two lines below index into the notes.
    ASSERT_EQ(w.dialog.notes.size(), 2u);
    EXPECT_EQ(w.dialog.notes[0].code, 1u);
    EXPECT_EQ(w.dialog.notes[1].code, 2u);
    POINT before;
    // Caret positions are only compared with each other, as the exact pixels depend on the font.
    GetCaretPos(&before);
    w.Type(L"abc");
    EXPECT_EQ(CString(edit->GetControlTitle()), CString(L"abc"));
    EXPECT_EQ(edit->changes, 3);   // one change notification per typed character
    EXPECT_EQ(CString(edit->GetTitle()), CString(L"abc"));
    POINT after;
    GetCaretPos(&after);
    EXPECT_GT(after.x, before.x);
    w.Key(VK_LEFT);
    POINT left;
    GetCaretPos(&left);
    EXPECT_LT(left.x, after.x);

    // A text set by the program replaces the whole text in one change.
    edit->changes = 0;
    edit->SetControlTitle(L"\x4E2D\x6587 text");
    EXPECT_EQ(CString(edit->GetControlTitle()), CString(L"\x4E2D\x6587 text"));
    EXPECT_EQ(edit->changes, 1);
    // Two Chinese characters, a space and four letters make 7: the length counts characters, not
    // bytes.
    EXPECT_EQ(edit->GetTextLength(), 7);

    // Losing the focus stops the typing.
    w.Pm()->SetFocusControl(nullptr);
    EXPECT_FALSE(edit->IsFocused());
    w.Type(L"z");
    EXPECT_EQ(CString(edit->GetControlTitle()), CString(L"\x4E2D\x6587 text"));
}

TEST_F(WindowRichEdit, SelectionWrappers)
{
    RecordingEdit* edit = AddEdit(CRect(20, 20, 260, 50));
    edit->SetControlTitle(L"hello world");
    // The end is exclusive: 6 to 11 covers the five letters of "world", the last of them at index
    // 10.
    edit->SetSel(6, 11);
    EXPECT_EQ(CString(edit->GetSelText()), CString(L"world"));
    long start = 0, end = 0;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
    edit->ReplaceSel(L"there", FALSE);
    EXPECT_EQ(CString(edit->GetControlTitle()), CString(L"hello there"));
    // The three characters put in front shift the rest, so "hello" now sits at 3 to 8, the range
    // read below.
    edit->InsertText(0, L">> ");
    edit->AppendText(L"!");
    EXPECT_EQ(CString(edit->GetControlTitle()), CString(L">> hello there!"));
    EXPECT_EQ(CString(edit->GetTextRange(3, 8)), CString(L"hello"));
    // A reversed range gives an empty text; the ends are not swapped.
    EXPECT_EQ(CString(edit->GetTextRange(8, 3)), CString(L""));
    edit->SetSelAll();
    EXPECT_EQ(CString(edit->GetSelText()), CString(L">> hello there!"));
    edit->SetSelNone();
    EXPECT_EQ(CString(edit->GetSelText()), CString(L""));
    // Keys extend the selection once focused.
    w.Click(100, 35);
    // End comes first because the click may leave the caret anywhere. From there Shift+Home has to
    // cover the whole line.
    w.Key(VK_END);
    {
        // The inner block ends the life of the held Shift right after Home, before the field is
        // cleared.
        zemutest::KeyState shift({VK_SHIFT});
        w.Key(VK_HOME);
    }
    EXPECT_EQ(CString(edit->GetSelText()), CString(L">> hello there!"));
    edit->Clear();
    EXPECT_EQ(CString(edit->GetControlTitle()), CString(L""));
    EXPECT_TRUE(edit->CanUndo());
}

TEST_F(WindowRichEdit, TheTipShowsWhileTheFieldIsEmpty)
{
    RecordingEdit* edit = AddEdit(CRect(20, 20, 260, 50), L"Type here");
    const CRect area(20, 20, 260, 50);
    auto grey = [](DWORD rgb) { return rgb == 0x808080; };
    // Smoothed glyph edges have other shades, so a visible tip is judged by a low threshold. Its
    // absence is judged by an exact zero, so a leftover of the tip under the typed letter would
    // show.
    EXPECT_GT(w.CountPixels(area, grey), 20);
    w.Click(100, 35);
    w.Type(L"A");
    EXPECT_EQ(w.CountPixels(area, grey), 0);
    EXPECT_GT(w.CountPixels(area, zemutest::Bright), 5);
    // The field is empty again but still focused, so the tip must depend on the text and not on
    // the focus.
    w.Key(VK_BACK);
    EXPECT_EQ(CString(edit->GetControlTitle()), CString(L""));
    EXPECT_GT(w.CountPixels(area, grey), 20);
}

TEST_F(WindowRichEdit, AReadOnlyFieldTakesNoPressAndStillShowsItsText)
{
    RecordingEdit* edit = AddEdit(CRect(20, 20, 260, 50));
    edit->SetControlTitle(L"fixed");
    edit->SetReadOnly(TRUE);
    EXPECT_TRUE(Bits(edit->GetTextHost()) & TXTBIT_READONLY);
    // Calls the handler directly to see its refusal; the click and the typing below then take the
    // whole route through the window.
    EXPECT_FALSE(edit->OnControlLButtonDown(MK_LBUTTON, CPoint(100, 35)));
    EXPECT_EQ(edit->GetState(), 0);
    w.Click(100, 35);
    w.Type(L"x");
    EXPECT_EQ(CString(edit->GetControlTitle()), CString(L"fixed"));
    EXPECT_GT(w.CountPixels(CRect(20, 20, 260, 50), zemutest::Bright), 5);
}

TEST_F(WindowRichEdit, TheContextMenuFollowsTheSelectionAndTheFlags)
{
    RecordingEdit* edit = AddEdit(CRect(20, 20, 260, 50));
    edit->SetControlTitle(L"some text");
    // GetMenuState answers all ones for an id the menu lacks, which includes MF_GRAYED, so a
    // missing item counts as disabled.
    auto enabled = [](HMENU menu, UINT id) { return !(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED); };
    // Cut needs a selection in a field that is neither read-only nor a password, copy a selection
    // that is not a password, clear a selection that is not read-only, and paste only a field that
    // is not read-only.
    const struct
    {
        bool readOnly, password, selection;
        bool cut, copy, paste, clear;
    } cases[] = {
        {false, false, true, true, true, true, true},
        {false, false, false, false, false, true, false},
        {true, false, true, false, true, false, false},
        {false, true, true, false, false, true, true},   // a password gives its text to nobody
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.readOnly << c.password << c.selection);
        // One field serves all the rows, so both flags are set every time; otherwise a row would
        // inherit them from the one before.
        edit->SetReadOnly(c.readOnly);
        edit->SetPassword(c.password);
        edit->SetSel(0, c.selection ? 4 : 0);
        HMENU menu = edit->CreateContextMenu();
        // The count includes separators, so it is higher than the number of commands.
        EXPECT_EQ(GetMenuItemCount(menu), 9);
        EXPECT_EQ(enabled(menu, MRichEdit::kMenuCut), c.cut);
        EXPECT_EQ(enabled(menu, MRichEdit::kMenuCopy), c.copy);
        EXPECT_EQ(enabled(menu, MRichEdit::kMenuPaste), c.paste);
        EXPECT_EQ(enabled(menu, MRichEdit::kMenuClear), c.clear);
        EXPECT_TRUE(enabled(menu, MRichEdit::kMenuSelectAll));
        // CreateContextMenu hands the menu to its caller, which has to destroy it.
        DestroyMenu(menu);
    }
    // The menu's commands act while the field has the focus.
    edit->SetReadOnly(FALSE);
    edit->SetPassword(FALSE);
    edit->SetSelNone();
    // The field has no focus yet, so the command must leave the selection empty; the same command
    // after the click selects the text.
    w.Send(WM_COMMAND, MRichEdit::kMenuSelectAll, 0);
    EXPECT_EQ(CString(edit->GetSelText()), CString(L""));
    w.Click(100, 35);
    w.Send(WM_COMMAND, MRichEdit::kMenuSelectAll, 0);
    EXPECT_EQ(CString(edit->GetSelText()), CString(L"some text"));
}

TEST_F(WindowRichEdit, PasswordFieldsShowOnlyTheirMaskAndGiveNoTextAway)
{
    // The three fields have the same size so that their pixels can be compared directly. "iiii"
    // and "WWWW" differ widely in width, so anything drawn from the real text would tell them
    // apart.
    auto* thin = AddEdit(CRect(20, 20, 140, 50));
    auto* wide = AddEdit(CRect(20, 60, 140, 90));
    auto* plain = AddEdit(CRect(20, 100, 140, 130));
    for (MRichEdit* e : {thin, wide}) e->SetPassword(TRUE);
    thin->SetControlTitle(L"iiii");
    wide->SetControlTitle(L"WWWW");
    plain->SetControlTitle(L"WWWW");
    TCHAR mask = 0;
    thin->GetTextHost()->TxGetPasswordChar(&mask);
    EXPECT_EQ(mask, thin->GetPassWordChar());
    // The mask is a character the field's font has.
    HFONT font = thin->GetDefaultFont();
    HDC dc = CreateCompatibleDC(w.Pm()->GetPaintDC());
    HGDIOBJ old = SelectObject(dc, font);
    WORD glyph = 0;
    // With this flag a character the font lacks yields 0xFFFF. Without it the font's default glyph
    // would come back and the check below could not fail.
    GetGlyphIndicesW(dc, &mask, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // device context.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    EXPECT_NE(glyph, 0xFFFF);
    // Four masks look alike whatever they hide, and unlike the text itself.
    const auto a = w.Pixels(CRect(20, 20, 140, 50));
    const auto b = w.Pixels(CRect(20, 60, 140, 90));
    const auto c = w.Pixels(CRect(20, 100, 140, 130));
    EXPECT_EQ(a, b);
    EXPECT_NE(b, c);
    // Two blank fields would be equal as well, so this makes sure that something was drawn.
    EXPECT_GT(w.CountPixels(CRect(20, 20, 140, 50), zemutest::Bright), 4);
    EXPECT_EQ(CString(thin->GetControlTitle()), CString(L"iiii"));

    // Copy and cut, by wrapper, by message and by key, leave the clipboard.
    zemutest::SetClipboardText(w.Hwnd(), L"before");
    thin->SetSelAll();
    thin->Copy();
    thin->Cut();
    EXPECT_EQ(thin->OnWindowMessage(WM_COPY, 0, 0), 0);
    w.Click(60, 35);
    // Selected again because the click may have dropped the selection, and the keys would then
    // have nothing to copy.
    thin->SetSelAll();
    {
        zemutest::KeyState ctrl({VK_CONTROL});
        w.Key('C');
        w.Key('X');
    }
    EXPECT_EQ(zemutest::ClipboardText(w.Hwnd()), L"before");
    EXPECT_EQ(CString(thin->GetControlTitle()), CString(L"iiii"));
    // A field without a password copies.
    plain->SetSelAll();
    plain->Copy();
    EXPECT_EQ(zemutest::ClipboardText(w.Hwnd()), L"WWWW");
}

TEST_F(WindowRichEdit, APasswordSetBeforeTheHostMakesAPasswordField)
{
    // Built by hand instead of through AddEdit, which attaches the field at once: the password
    // flag has to be there before the host is.
    auto* edit = new RecordingEdit(&w.dialog, 70, CRect(20, 20, 260, 50), L"", TRUE, TRUE);
    edit->SetPassword(TRUE);
    EXPECT_TRUE(edit->GetWinStyle() & ES_PASSWORD);
    EXPECT_FALSE(edit->GetWinStyle() & ES_READONLY);
    w.Add(edit);
    const DWORD bits = Bits(edit->GetTextHost());
    EXPECT_TRUE(bits & TXTBIT_USEPASSWORD);
    EXPECT_FALSE(bits & TXTBIT_READONLY);
    w.Click(100, 35);
    w.Type(L"pw");
    EXPECT_EQ(CString(edit->GetControlTitle()), CString(L"pw"));
}

TEST_F(WindowRichEdit, ScrollBarsFollowTheTextAndScrollIt)
{
    RecordingEdit* edit = AddEdit(CRect(20, 20, 260, 90));
    MScroll* bar = edit->GetVerticalBar();
    EXPECT_FALSE(bar->IsVisible());
    // Without a bar the text area is the field less 5 pixels on each side.
    EXPECT_EQ(edit->GetTextHost()->GetControlRect(), CRect(25, 25, 255, 85));
    edit->SetControlTitle(kLongText);
    EXPECT_TRUE(bar->IsVisible());
    // Scrolled to its end, the text draws nothing outside its area.
    EXPECT_EQ(w.CountPixels(CRect(0, 0, 320, 24), zemutest::Bright), 0);
    EXPECT_GT(w.CountPixels(CRect(25, 25, 240, 85), zemutest::Bright), 20);
    // The bar takes the text area's right strip, and the text makes room.
    EXPECT_EQ(bar->GetRect(), CRect(250, 25, 255, 85));
    // The bar takes 5 pixels (250 to 255) and the text stops 10 short of it, so the area loses 15
    // in width. The ten short lines still fit without wrapping.
    EXPECT_EQ(edit->GetTextHost()->GetControlRect(), CRect(25, 25, 240, 85));
    EXPECT_EQ(edit->GetLineCount(), 10);

    // The plain wheel is not the text services' wheel: it scrolls by lines.
    edit->HomeUp();
    EXPECT_EQ(FirstVisibleLine(edit), 0);
    // Emptied so that the check below sees only what this wheel message causes.
    edit->sent.clear();
    // The wheel delta sits in the high word. Going through WORD keeps the bit pattern of -120
    // without spreading its sign over the rest.
    EXPECT_EQ(edit->OnWindowMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(200, 150)),
              0);
    EXPECT_FALSE(edit->Sent(WM_MOUSEWHEEL));
    // A second argument of 1 moves one line down and 0 moves one line up, as the first visible
    // line shows.
    EXPECT_TRUE(edit->OnControlScroll(1, 1, CPoint(100, 50)));
    EXPECT_EQ(FirstVisibleLine(edit), 1);
    EXPECT_TRUE(edit->OnControlScroll(1, 0, CPoint(100, 50)));
    EXPECT_EQ(FirstVisibleLine(edit), 0);

    // Dragging the bar scrolls the text to its position.
    edit->OnBaseMessage(1, 8, 80, 0);
    // How many lines fit depends on the font's line height, so only a lower bound is asked for.
    EXPECT_GT(FirstVisibleLine(edit), 2);
    EXPECT_EQ(w.dialog.With(8).size(), 1u);   // and the parent hears of it

    // Short text again: the bar goes and the text area takes its room back.
    edit->SetControlTitle(L"short");
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(edit->GetTextHost()->GetControlRect(), CRect(25, 25, 255, 85));
    // With nothing to scroll the field declines the wheel, although it took it a moment ago with
    // the long text.
    EXPECT_FALSE(edit->OnControlScroll(1, 1, CPoint(100, 50)));
}

TEST_F(WindowRichEdit, TheHorizontalBarScrollsAOneLineField)
{
    RecordingEdit* edit = AddEdit(CRect(20, 20, 140, 50), L"", WS_HSCROLL | ES_AUTOHSCROLL);
    edit->SetControlTitle(L"a rather long line of text that is wider than the field");
    MScroll* bar = edit->GetHorizontalBar();
    EXPECT_TRUE(bar->IsVisible());
    // The bar is the bottom 5 pixels of the text area, which runs from 25,25 to 135,45.
    EXPECT_EQ(bar->GetRect(), CRect(25, 40, 135, 45));
    edit->SetSel(0, 0);
    // Brings the start of the line into view, so that the position read next is a known base for
    // the scroll.
    edit->ScrollCaret();
    const CPoint start = edit->PosFromChar(0);
    edit->OnBaseMessage(2, 8, 100, 0);
    EXPECT_LT(edit->PosFromChar(0).x, start.x);
    // A field that does not scroll sideways takes no wheel.
    EXPECT_TRUE(edit->OnControlScroll(1, 1, CPoint(60, 35)));
}

TEST_F(WindowRichEdit, ZoomWithinItsLimitsOnly)
{
    RecordingEdit* edit = AddEdit(CRect(20, 20, 260, 50));
    edit->sent.clear();
    // Both ratios are turned down before a message goes out, which the empty record proves. The
    // record was cleared above because attaching the field may already have sent some.
    EXPECT_FALSE(edit->SetZoom(65, 1));
    EXPECT_FALSE(edit->SetZoom(1, -1));
    EXPECT_TRUE(edit->sent.empty());
    EXPECT_TRUE(edit->SetZoom(2, 1));
    int num = 0, den = 0;
    EXPECT_TRUE(edit->GetZoom(num, den));
    EXPECT_EQ(num, 2);
    EXPECT_EQ(den, 1);
    EXPECT_TRUE(edit->SetZoomOff());
}

TEST_F(WindowRichEdit, DisablingGreysTheTextAndTakesNoInput)
{
    RecordingEdit* edit = AddEdit(CRect(20, 20, 260, 50));
    edit->SetControlTitle(L"text");
    edit->SetEnabled(FALSE);
    EXPECT_EQ(edit->GetState(), 3);
    CHARFORMAT2W format = {};
    edit->GetDefaultCharFormat(format);
    // Whatever its name suggests, this is the colour expected of a disabled field's text. Enabling
    // the field again brings back the white checked below.
    EXPECT_EQ(format.crTextColor, w.Pm()->GetDefaultEnabledColor());
    EXPECT_EQ(edit->OnWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 35)), 0);
    edit->SetEnabled(TRUE);
    EXPECT_EQ(edit->GetState(), 0);
    edit->GetDefaultCharFormat(format);
    EXPECT_EQ(format.crTextColor, 0xFFFFFFu);
}

TEST_F(WindowRichEdit, RichTextFilesRoundTrip)
{
    zemutest::TempDir dir;
    const std::wstring file = dir.path() + L"text.rtf";
    RecordingEdit* from = AddEdit(CRect(20, 20, 260, 50));
    RecordingEdit* to = AddEdit(CRect(20, 60, 260, 90));
    // The two Chinese characters check that text beyond ASCII survives being written to the file
    // and read back.
    from->SetControlTitle(L"saved \x4E2D\x6587");
    EXPECT_GT(from->SaveRtf(file.c_str()), 0);
    EXPECT_GT(to->LoadRtf(file.c_str()), 0);
    EXPECT_EQ(CString(to->GetControlTitle()), CString(L"saved \x4E2D\x6587"));
    // A file that cannot be opened, for reading or for writing, gives 0, where success gives a
    // positive number.
    EXPECT_EQ(to->LoadRtf((dir.path() + L"missing.rtf").c_str()), 0);
    EXPECT_EQ(to->SaveRtf((dir.path() + L"no such folder\\x.rtf").c_str()), 0);
}

TEST(WindowRichEditWithoutHost, SettersStoreAndMessagesAnswerOne)
{
    // Declared first so that it is destroyed last, after the field and its parent.
    zemutest::GdiplusScope gdiplus;
    zemutest::ControlHost parent;
    // Never attached to a window, so it gets no text host, and unlike the other fields it can live
    // on the stack.
    RecordingEdit edit(&parent, 5, CRect(0, 0, 100, 30), L"tip", TRUE, TRUE);
    EXPECT_EQ(edit.GetTextHost(), nullptr);
    edit.SetControlTitle(L"stored");
    EXPECT_EQ(CString(edit.GetControlTitle()), CString(L"stored"));
    // An arbitrary start value: it must still be there afterwards, which shows that the call
    // answers 1 and leaves the result alone. The wrappers below turn that into 0, false or an
    // empty text.
    LRESULT result = 77;
    EXPECT_EQ(edit.TxSendMessage(EM_GETLINECOUNT, 0, 0, &result), 1);
    EXPECT_EQ(result, 77);
    EXPECT_EQ(edit.GetLineCount(), 0);
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_EQ(CString(edit.GetSelText()), CString(L""));
    edit.SetLimitText(9);
    EXPECT_EQ(edit.GetLimitText(), 9);
    EXPECT_EQ(edit.OnWindowMessage(WM_CHAR, 'a', 0), 0);
}

TEST(WindowRichEditUnderTheRealKeyboard, TypingCaretSelectionWheelAndAPasswordMask)
{
    RichEditWindow w;
    HostShell host;
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    // A fixed place on the screen, because the pointer is moved in screen coordinates while the
    // fields are laid out in window ones. The helper "at" adds the corner: 100,35 becomes "200
    // 135".
    const CRect window(100, 100, 420, 340);
    ASSERT_TRUE(w.Open(window));
    auto add = [&](UINT id, CRect rect) { return w.Add(new RecordingEdit(&w.dialog, id, rect, L"", TRUE, TRUE)); };
    RecordingEdit* edit = add(50, CRect(20, 20, 260, 50));
    RecordingEdit* secret = add(51, CRect(20, 60, 140, 90));
    // The same 120 by 30 size as the password field and, below, the same number of characters as
    // "secret", so the two must look identical on the screen.
    RecordingEdit* reference = add(52, CRect(150, 60, 270, 90));
    RecordingEdit* multi = add(53, CRect(20, 100, 260, 170));
    secret->SetPassword(TRUE);
    reference->SetPassword(TRUE);
    reference->SetControlTitle(L"xxxxxx");
    multi->SetControlTitle(kLongText);
    multi->HomeUp();
    // Gives the dialog first look at the messages pumped here.
    host.preTranslate = [&](MSG* m) { return w.dialog.PreTranslateMessage(m) != FALSE; };
    auto at = [&](int x, int y) { return std::to_string(window.left + x) + " " + std::to_string(window.top + y); };
    auto caretX = [] {
        POINT p;
        GetCaretPos(&p);
        return p.x;
    };

    ASSERT_TRUE(host.Xdotool("mousemove " + at(100, 35) + " click 1"));
    // Real input arrives some time after the tool returns, so the test pumps messages until the
    // effect shows instead of checking at once.
    ASSERT_TRUE(host.PumpUntil([&] { return edit->IsFocused(); }));
    const LONG start = caretX();
    ASSERT_TRUE(host.Xdotool("type 'Hello wine'"));
    EXPECT_TRUE(host.PumpUntil([&] { return edit->GetControlTitle() == L"Hello wine"; }));
    EXPECT_EQ(edit->changes, 10);
    const LONG typed = caretX();
    EXPECT_GT(typed, start);
    // Three steps left from the end of the 10 characters put the caret at 7, so Shift+Home selects
    // the first seven, "Hello w".
    ASSERT_TRUE(host.Xdotool("key Left Left Left"));
    EXPECT_TRUE(host.PumpUntil([&] { return caretX() < typed; }));
    ASSERT_TRUE(host.Xdotool("key shift+Home"));
    EXPECT_TRUE(host.PumpUntil([&] { return edit->GetSelText() == L"Hello w"; }));

    ASSERT_TRUE(host.Xdotool("mousemove " + at(80, 75) + " click 1"));
    ASSERT_TRUE(host.PumpUntil([&] { return secret->IsFocused(); }));
    ASSERT_TRUE(host.Xdotool("type secret"));
    EXPECT_TRUE(host.PumpUntil([&] { return secret->GetControlTitle() == L"secret"; }));

    // The wheel over the long text scrolls it by lines.
    ASSERT_TRUE(host.Xdotool("mousemove " + at(100, 135) + " click 5 click 5"));
    EXPECT_TRUE(host.PumpUntil([&] {
        LRESULT line = 0;
        multi->TxSendMessage(EM_GETFIRSTVISIBLELINE, 0, 0, &line);
        return line == 2;
    }));

    // On the screen the typed password is six masks, as the reference's six.
    ASSERT_TRUE(host.Xdotool("mousemove " + at(300, 220) + " click 1"));
    host.PumpUntil([&] { return !secret->IsFocused(); });
    // Invalidating and updating repaints at once, so the screenshot does not catch an older
    // picture.
    InvalidateRect(w.Hwnd(), nullptr, FALSE);
    UpdateWindow(w.Hwnd());
    auto shot = zemutest::Screenshot(host);
    ASSERT_TRUE(shot);
    int lit = 0;
    for (int y = 60; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            const DWORD typedPixel = zemutest::ShotPixel(*shot, window.left + 20 + x, window.top + y);
            const DWORD referencePixel = zemutest::ShotPixel(*shot, window.left + 150 + x, window.top + y);
            EXPECT_EQ(typedPixel, referencePixel) << x << "," << y;
            if (zemutest::Bright(typedPixel)) ++lit;
            // Stops at the first difference, which is reported with its position, instead of
            // failing for up to 3600 pixels.
            if (typedPixel != referencePixel) return;
        }
    EXPECT_GT(lit, 6);
}

TEST(WindowRichEditLayered, TheCaretIsThePaintManagersOwn)
{
    RichEditWindow w;
    // Set before the window is opened, so the field and its host are made in layered mode from the
    // start.
    w.Pm()->SetLayeredWindow(TRUE);
    ASSERT_TRUE(w.Open());
    auto* edit = w.Add(new RecordingEdit(&w.dialog, 50, CRect(20, 20, 260, 50), L"", TRUE, TRUE));
    w.Click(100, 35);
    w.Type(L"abc");
    EXPECT_EQ(CString(edit->GetControlTitle()), CString(L"abc"));
    EXPECT_EQ(w.Pm()->GetCurrentCaretObject(), edit);
    POINT caret;
    GetCaretPos(&caret);
    // The text starts at x 25, so a caret beyond it has moved with the typed letters; y must stay
    // above the field's bottom edge at 50.
    EXPECT_GT(caret.x, 25);
    EXPECT_LT(caret.y, 50);
}
