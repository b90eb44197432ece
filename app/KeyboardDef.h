#pragma once
// The control pointers of the main window's frame and pages: plain, non-owning
// pointers to controls that the window's PaintManager or a panel owns, all
// null until the window builds its controls. A plain block without virtual
// operations; each page adds the pointers of its controls here.

class CArea;
class CColorButton;
class CDeviceCtrl;
class CImageButton;
class CRadioButton;
class CirclePalette;
class DListBox;
class MComboBox;
class MEdit;
class MPicture;
class MSlider;
class MTabCtrl;
class MTabLayout;
class MText;
class MouseLight;

struct KeyboardDef
{
    // ---- the frame ----
    MPicture* m_background = nullptr;         // 30
    CArea* m_frameLeft = nullptr;             // 31: the one-pixel frame around the window
    CArea* m_frameTop = nullptr;              // 32
    CArea* m_frameRight = nullptr;            // 33
    CArea* m_frameBottom = nullptr;           // 34
    CArea* m_pagePanel1 = nullptr;            // 35: the page heading's panels
    CArea* m_pagePanel2 = nullptr;            // 36
    MPicture* m_logo = nullptr;               // 37
    MText* m_titleText = nullptr;             // 38: the software's caption
    MText* m_pageTitle = nullptr;             // 39: the name of the page (device name title)
    MPicture* m_pageIcon = nullptr;           // 40: the page's icon (device picture)
    MPicture* m_backgroundLogo = nullptr;     // 41: the logo of the home page (second device picture)
    CImageButton* m_closeButton = nullptr;    // 42
    CImageButton* m_minimizeButton = nullptr; // 43
    CImageButton* m_websiteButton = nullptr;  // 45
    MPicture* m_mousePagePicture = nullptr;   // 505: the mouse's picture beside the mouse pages

    // ---- the page layouts ----
    MTabLayout* m_homeLayout = nullptr;             // 48
    MTabLayout* m_keyLayout = nullptr;              // 49
    MTabLayout* m_keyLightLayout = nullptr;         // 50
    MTabLayout* m_macroLayout = nullptr;            // 51 (both tab sets)
    MTabLayout* m_keyboardConfigLayout = nullptr;   // 52
    MTabLayout* m_mouseKeyLayout = nullptr;         // 501
    MTabLayout* m_dpiLayout = nullptr;              // 502
    MTabLayout* m_mouseLightLayout = nullptr;       // 503
    MTabLayout* m_mouseConfigLayout = nullptr;      // 504

    // ---- the tab sets ----
    MTabCtrl* m_keyboardTabs = nullptr;   // 47
    MTabCtrl* m_mouseTabs = nullptr;      // 500

    // ---- the home page ----
    MText* m_homeTitle = nullptr;         // 53: the status title
    CDeviceCtrl* m_deviceList = nullptr;  // 54
    MText* m_homeInfo1 = nullptr;         // 56: the software version
    MText* m_homeInfo2 = nullptr;         // 55: the copyright text

    // ---- the mouse lighting page (layout 503) ----
    CArea* m_lightModePanel = nullptr;             // 554
    DListBox* m_mouseLightModes = nullptr;         // 555
    MouseLight* m_mouseLightZones = nullptr;       // 556
    CArea* m_lightSettingsPanel = nullptr;         // 557: not placed
    MText* m_mouseBrightnessText = nullptr;        // 558
    MSlider* m_mouseBrightness = nullptr;          // 559
    MText* m_mouseSpeedText = nullptr;             // 560
    MSlider* m_mouseSpeed = nullptr;               // 561
    MText* m_mouseDirectionText = nullptr;         // 562
    CRadioButton* m_mouseDirection[2] = {};        // 563 left, 564 right
    CirclePalette* m_modePalette = nullptr;        // 565
    MText* m_modeRgbTexts[3] = {};                 // 566 to 568
    MEdit* m_modeRgbEdits[3] = {};                 // 569 to 571: red, green, blue
    CColorButton* m_modeColourButtons[8] = {};     // 572 to 579: seven presets, multicolour
    MText* m_areaTexts[6] = {};                    // 580 to 585
    CColorButton* m_areaButtons[6] = {};           // 586 to 591
    CirclePalette* m_areaPalette = nullptr;        // 592
    MText* m_areaRgbTexts[3] = {};                 // 593 to 595
    MEdit* m_areaRgbEdits[3] = {};                 // 596 to 598
    MText* m_musicEffectText = nullptr;            // 599
    MComboBox* m_musicEffect = nullptr;            // 600
    MText* m_musicLevelText = nullptr;             // 601
    MSlider* m_musicLevel = nullptr;               // 602
};
