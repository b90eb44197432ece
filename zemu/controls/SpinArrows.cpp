/*
 * Creates and positions a pair of arrow buttons and wraps a stepped value at its limits; either
 * button may be null when placed.
 */
#include "SpinArrows.h"

#include "CImageButton.h"
#include "ChildPlacement.h"
#include "MPanel.h"

void CreateSpinArrows(MPanel* owner, CImageButton*& up, CImageButton*& down)
{
    auto make = [owner](UINT id, const wchar_t* image) {
        auto* button = static_cast<CImageButton*>(owner->CreateControl(L"CImageButton", id, CRect(), L"", TRUE, TRUE));
        if (button) button->SetImage(image, 4);
        return button;
    };
    up = make(30, L"img_spin_up.png");
    down = make(31, L"img_spin_down.png");
}

void PlaceSpinArrows(CImageButton* up, CImageButton* down, const CRect& rect, int gap)
{
    // With top 10, bottom 30, an image height of 6 and a gap of 1, the middle is 20, so up spans
    // 13 to 19 and down 21 to 27.
    const int mid = rect.top + (rect.bottom - rect.top) / 2;
    if (up) {
        const CSize size = up->GetImageSize();
        PlaceChild(up, CRect(rect.right - size.cx - 4, mid - size.cy - gap, rect.right - 4, mid - gap));
    }
    if (down) {
        const CSize size = down->GetImageSize();
        PlaceChild(down, CRect(rect.right - size.cx - 4, mid + gap, rect.right - 4, mid + gap + size.cy));
    }
}

int WrapIntoRange(int value, int minimum, int maximum)
{
    // The excess is not carried over: in 0 to 59, a value of 62 gives 0, not 2.
    if (value > maximum) return minimum;
    if (value < minimum) return maximum;
    return value;
}
