#pragma once

// The library's windowless rich edit: a panel that owns a text host
// (CTxtWinHost) through which the system's Rich Edit text services hold,
// edit, lay out and draw its text. The control draws a skinned background of
// four bands (0 normal, 1 hover, 2 focused or pressed, 3 disabled) with a
// grey tip text while it is empty, routes the window's keyboard and mouse
// messages to the text services, offers an editing context menu, keeps its
// panel scroll bars in step with the text and wraps the Rich Edit messages.
//
// Before InitControl, and when the text services cannot be created, the
// control has no host: setters only store, most getters answer 0,
// TxSendMessage answers 1 without sending and only the background is drawn.
//
// A password field hands the text services its mask character, so its text
// is never drawn in clear, and refuses to copy or cut its text.
//
// Notifications to the parent: 1 when a left press puts an enabled, editable
// control into state 2; 2 at the release inside after it. Its children's
// notifications are passed on unchanged.

#include <windows.h>
#include <richedit.h>
#include <textserv.h>

#include "CRect.h"
#include "CString.h"
#include "MPanel.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class CTxtWinHost;
class MScroll;

class ZEMU_API MRichEdit : public MPanel
{
public:
    // Context menu command ids.
    static const UINT kMenuUndo = 101;
    static const UINT kMenuCut = 102;
    static const UINT kMenuCopy = 103;
    static const UINT kMenuPaste = 104;
    static const UINT kMenuClear = 105;
    static const UINT kMenuSelectAll = 106;
    static const UINT kMenuRedo = 107;

    MRichEdit(MObject* parent, UINT id, CRect rect, const wchar_t* tip, BOOL visible, BOOL unused);
    ~MRichEdit() override;

    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    BOOL SetControlFocus(BOOL focus) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlScroll(int notches, UINT direction, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifiers) override;
    void SetTextFont(CString name) override;
    void SetTextColor(Gdiplus::Color colour) override;
    void SetControlTitle(const wchar_t* title) override;
    CString GetControlTitle() override;

    // The text services' HRESULT, or 1 without a host (result untouched).
    virtual HRESULT TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Asked by the host when the view changed; non-zero repaints the text.
    virtual BOOL OnTxViewChanged(BOOL update);
    // Notifications of the text services (EN_CHANGE keeps the title).
    virtual void OnTxNotify(DWORD code, void* data);

    // ---- properties ----
    void SetMultiLine(BOOL multi);
    BOOL IsMultiLine() const { return (m_dwStyle & ES_MULTILINE) ? TRUE : FALSE; }
    void SetWantTab(BOOL want) { m_bWantTab = want; }
    void SetWantReturn(BOOL want) { m_bWantReturn = want; }
    void SetWantCtrlReturn(BOOL want) { m_bWantCtrlReturn = want; }
    BOOL IsWantTab() const { return m_bWantTab; }
    BOOL IsWantReturn() const { return m_bWantReturn; }
    BOOL IsWantCtrlReturn() const { return m_bWantCtrlReturn; }
    void SetRich(BOOL rich);
    BOOL IsRich() const { return m_bRich; }
    void SetReadOnly(BOOL readOnly);
    BOOL IsReadOnly() const { return m_bReadOnly; }
    void SetWordWrap(BOOL wrap);
    BOOL GetWordWrap() const { return m_bWordWrap; }
    void SetPassword(BOOL password);
    BOOL GetPassword() const { return m_bPassword; }
    void SetPassWordChar(wchar_t ch);
    wchar_t GetPassWordChar() const { return m_chPassword; }
    void SetWinStyle(DWORD style) { m_dwStyle = style; }
    DWORD GetWinStyle() const { return m_dwStyle; }
    void SetLimitText(int limit);
    int GetLimitText() const { return m_nLimitText; }
    void SetAccumulateDBCMode(BOOL mode) { m_bAccumulateDBC = mode; }
    BOOL IsAccumulateDBCMode() const { return m_bAccumulateDBC; }
    void SetTipInfo(const wchar_t* tip) { m_strTip = tip ? tip : L""; }
    CString GetTipInfo() const { return m_strTip; }
    // Padding of the text area inside the control (left, top, right, bottom).
    void SetTextPadding(CRect padding);
    CRect GetTextPadding() const { return m_rcPadding; }
    // A skin image through the window's image cache; 0 without a paint
    // manager or image.
    BOOL SetIconImage(const wchar_t* file, int frames);
    COLORREF GetTextColor() const { return m_dwTextColor; }
    // A new font (the caller deletes it) of the control's family, size and
    // style on the system's default GUI font.
    HFONT GetDefaultFont();
    // With a host: the control's font, or one of these values, for the text.
    void SetFont();
    void SetFont(const wchar_t* family, int size, BOOL bold, BOOL underline, BOOL italic);
    CTxtWinHost* GetTextHost() const { return m_pTwh; }
    int GetState() const { return m_nState; }
    MScroll* GetVerticalBar() const;
    MScroll* GetHorizontalBar() const;

    // ---- Rich Edit messages ----
    LONG GetTextLength(DWORD flags = GTL_DEFAULT);
    BOOL GetModify();
    void SetModify(BOOL modified = TRUE);
    void GetSel(CHARRANGE& range);
    void GetSel(long& start, long& end);
    int SetSel(CHARRANGE& range);
    int SetSel(long start, long end);
    int SetSelAll();
    int SetSelNone();
    void ReplaceSel(const wchar_t* text, BOOL canUndo);
    void ReplaceSelW(const wchar_t* text, BOOL canUndo = FALSE);
    CString GetSelText();
    CString GetTextRange(long start, long end);
    int InsertText(long position, const wchar_t* text, BOOL canUndo = FALSE);
    int AppendText(const wchar_t* text, BOOL canUndo = FALSE);
    BOOL GetZoom(int& numerator, int& denominator);
    BOOL SetZoom(int numerator, int denominator);
    BOOL SetZoomOff();
    WORD GetSelectionType();
    BOOL GetAutoURLDetect();
    BOOL SetAutoURLDetect(BOOL detect = TRUE);
    DWORD GetEventMask();
    DWORD SetEventMask(DWORD mask);
    BOOL SetDropAcceptFile(BOOL accept);
    void HideSelection(BOOL hide = TRUE, BOOL permanent = FALSE);
    void ScrollCaret();
    DWORD GetDefaultCharFormat(CHARFORMAT2W& format);
    DWORD GetSelectionCharFormat(CHARFORMAT2W& format);
    BOOL SetDefaultCharFormat(CHARFORMAT2W& format);
    BOOL SetSelectionCharFormat(CHARFORMAT2W& format);
    BOOL SetWordCharFormat(CHARFORMAT2W& format);
    DWORD GetParaFormat(PARAFORMAT2& format);
    BOOL SetParaFormat(PARAFORMAT2& format);
    BOOL CanUndo();
    BOOL CanRedo();
    BOOL CanPaste();
    BOOL Undo();
    BOOL Redo();
    void Clear();
    // Refused for a password field.
    void Copy();
    void Cut();
    void Paste();
    int GetLineCount();
    CString GetLine(int line, int maximum);
    int LineIndex(int line = -1);
    int LineLength(int line = -1);
    BOOL LineScroll(int lines, int chars = 0);
    long LineFromChar(long ch);
    CPoint PosFromChar(UINT ch);
    int CharFromPos(CPoint pt);
    void EmptyUndoBuffer();
    UINT SetUndoLimit(UINT count);
    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    void HomeUp();
    void EndDown();
    void LineLeft();
    void LineRight();
    void PageLeft();
    void PageRight();
    void HomeLeft();
    void EndRight();
    long StreamIn(int format, EDITSTREAM& stream);
    long StreamOut(int format, EDITSTREAM& stream);
    // Rich-text files; 0 when the file cannot be opened.
    long LoadRtf(const wchar_t* file);
    long SaveRtf(const wchar_t* file);
    // The drop target of the text services (the caller releases it), or null.
    IDropTarget* GetTxDropTarget();

protected:
    // The text area (the rectangle less the padding) less the strips of the
    // scroll bars, handed to the text host. The styled fields give the
    // vertical bar its strip whether it shows or not, and no gap.
    void LayOutText(CRect rect, bool styled);
    // Sets the state; repaints (erase FALSE) and answers TRUE when it changed.
    BOOL ChangeState(int state);
    // Activates the host and gives the text services the focus.
    void FocusTextServices(BOOL focus);
    // Repaints when the text turns from empty to non-empty or back while a
    // tip text is shown.
    void RepaintIfTipChanges(const CString& before, const CString& after);
    // The text services draw into the host's client rectangle, within clip.
    void DrawServicesText(HDC dc, const CRect& clip);
    // Four bands of width x height: the background under the control and
    // frame i of the image, each with the nine-part margin.
    void RenderBands(HDC& dc, int width, int height, int margin);
    // The tip text in grey in each band, in (i x width + left, top, w, h).
    void DrawTipInBands(int width, int left, int top, int textWidth, int textHeight,
                        Gdiplus::StringAlignment vertical);
    // The skin's band of the current state, with the tip (tipOffset pixels
    // below the top padding) while the text is empty, then the text.
    void DrawSkinnedText(HDC& dc, const CRect& clip, int tipOffset, Gdiplus::StringAlignment tipAlignment);
    // The band of the current state to the control's place.
    void ShowBand(HDC& dc, int width, int height);
    // Text colour for the host in the RGB convention: black becomes red 1.
    static COLORREF VisibleColor(COLORREF colour);
    // Copying the text out is refused in password mode.
    bool RefusesCopy(UINT msg, WPARAM wParam) const;
    // The editing menu as the selection and the flags allow it; the caller
    // destroys it.
    HMENU CreateContextMenu();
    void ShowContextMenu(CPoint screenPt);
    // A message whose result 1 means yes; FALSE without text services.
    BOOL AsksYes(UINT msg);
    void TakeFocus();

    int m_nState;
    CTxtWinHost* m_pTwh;
    BOOL m_bWantTab;
    BOOL m_bWantReturn;
    BOOL m_bWantCtrlReturn;
    BOOL m_bRich;
    BOOL m_bReadOnly;
    BOOL m_bPassword;
    BOOL m_bWordWrap;
    COLORREF m_dwTextColor;
    int m_nLimitText;
    DWORD m_dwStyle;
    BOOL m_bInited;
    BOOL m_bAccumulateDBC;
    CString m_strTip;
    CRect m_rcPadding;
    wchar_t m_chPassword;
    ImageRef m_pIconImage;
    int m_nIconWidth;
    int m_nIconHeight;
    int m_nIconCount;
};
