#pragma once
// The colour dialog: one colour picked on a colour wheel or typed as its red,
// green and blue values. The caller constructs it, sets the starting colour,
// creates the window, runs it modally and reads the colour back afterwards;
// OK ends the loop with 1, the close button with 2.
//
// Seven preset colour buttons exist but are never placed; a click on one
// only records its position.

#include "MDialog.h"

class CImageButton;
class CirclePalette;
class CColorButton;
class MButton;
class MEdit;
class MText;

class MousePaletteDlg : public MDialog
{
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 260;
    static constexpr int kPresetCount = 7;

    MousePaletteDlg();
    ~MousePaletteDlg() override;

    // Creates the window over the owner, centred on it, and runs the modal
    // loop; the loop's result.
    UINT DoModal(HWND owner);

    void InitUI(CRect client) override;
    void UISize(CRect client) override;
    LRESULT OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam) override;

    // COLORREF, red in the low byte. Set before the window is created.
    void SetColor(COLORREF colour) { m_colour = colour; }
    COLORREF GetColor() const { return m_colour; }
    // The position (0 to 6) of the last preset button clicked.
    int GetPreset() const { return m_preset; }

private:
    // The wheel's colour becomes the colour, shown in the three edits.
    void TakePaletteColor();
    // An edit's value clamped to 0 to 255 (its text corrected when it was
    // outside), then the colour rebuilt from all three.
    void OnValueEdit(MEdit* edit);
    void RebuildColor();

    COLORREF m_colour;
    int m_preset;
    CImageButton* m_closeButton;
    CirclePalette* m_palette;
    MButton* m_okButton;
    MText* m_labels[3];
    MEdit* m_edits[3];
    CColorButton* m_presets[kPresetCount];
};
