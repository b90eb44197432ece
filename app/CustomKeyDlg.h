#pragma once
// The dialog in which one keyboard key gets a function that the key function
// picker does not offer: a macro, a mouse button or a shortcut. It is made
// for one key, one profile and one kind, stores the key's row itself when
// the user applies, and ends with 1 (applied) or 2 (closed).
//
// Its kind combo holds the one entry of the kind it was made with (3, 5 or
// 7); the inputs of the other kinds (a key with modifiers, media functions,
// a program, a web page, a text, a profile switch) follow that entry.

#include "CString.h"
#include "MDialog.h"

class CArea;
class CCheckButton;
class CImageButton;
class MButton;
class MComboBox;
class MEdit;
class MText;

class CustomKeyDlg : public MDialog
{
public:
    // Control ids.
    static constexpr UINT kHeaderId = 30;
    static constexpr UINT kTitleId = 31;
    static constexpr UINT kCloseId = 32;
    static constexpr UINT kKeyPanelId = 33;
    static constexpr UINT kKeyNameId = 34;
    static constexpr UINT kKindLabelId = 35;
    static constexpr UINT kKindComboId = 36;
    static constexpr UINT kValueComboId = 37;
    static constexpr UINT kKeyEditId = 38;
    static constexpr UINT kShiftId = 39;
    static constexpr UINT kCtrlId = 40;
    static constexpr UINT kWinId = 41;
    static constexpr UINT kAltId = 42;
    static constexpr UINT kOpenFileId = 43;
    static constexpr UINT kApplyId = 44;
    static constexpr int kWidth = 660;
    static constexpr int kHeight = 360;

    CustomKeyDlg(int keyCode, int profileId, int kind);
    ~CustomKeyDlg() override;

    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void InitUI(CRect client) override;
    void UISize(CRect client) override;
    LRESULT OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam) override;

    // Shows the inputs of the kind combo's kind.
    void OnKindChanged();
    // The key edit's edit events: capture of a key while it edits (kind 2).
    LRESULT OnKeyEditNotify(UINT code);
    void OnRawInput(LPARAM handle);
    LRESULT OnKeyHookMessage(WPARAM message, LPARAM keyData);
    // The program to run (kind 8): true when the chosen file exists.
    bool PickProgram();
    // Stores the key's row and ends the dialog with 1; 0 (the dialog stays)
    // when nothing is chosen.
    int Apply();
    // The display name of a virtual key; it becomes the captured key.
    CString GetVirtualKeyName(UINT vk);

    // The kind the inputs follow: the kind combo's data.
    int CurrentKind();
    int CapturedKey() const { return m_capturedKey; }
    const CString& ProgramPath() const { return m_programPath; }

private:
    // Apply is usable only while the kind's input holds a choice.
    void UpdateApply();

    int m_keyCode;
    int m_profileId;
    int m_kind;
    int m_capturedKey;
    CString m_capturedKeyName;
    CString m_programPath;
    bool m_capturing;

    CArea* m_header = nullptr;
    MText* m_title = nullptr;
    CImageButton* m_close = nullptr;
    CArea* m_keyPanel = nullptr;
    MText* m_keyName = nullptr;
    MText* m_kindLabel = nullptr;
    MComboBox* m_kindCombo = nullptr;
    MComboBox* m_valueCombo = nullptr;
    MEdit* m_keyEdit = nullptr;
    CCheckButton* m_shift = nullptr;
    CCheckButton* m_ctrl = nullptr;
    CCheckButton* m_win = nullptr;
    CCheckButton* m_alt = nullptr;
    CImageButton* m_openFile = nullptr;
    MButton* m_apply = nullptr;
};
