#pragma once
// The control pointers of the main window's frame and pages: plain, non-owning
// pointers to controls that the window's PaintManager or a panel owns, all
// null until the window builds its controls. A plain block without virtual
// operations; each page adds the pointers of its controls here.

class CArea;
class CCheckButton;
class CColorButton;
class CDeviceCtrl;
class CImageButton;
class CirclePalette;
class CRadioButton;
class CRecordList;
class DListBox;
class DPIControl;
class MButton;
class MComboBox;
class MEdit;
class MouseCtrl;
class MouseKeyCtrl;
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

    // ---- the macro page (both tab sets) ----
    CArea* m_macroListPanel = nullptr;        // 86
    MText* m_macroListTitle = nullptr;        // 87
    DListBox* m_macroList = nullptr;          // 88: item data = macro id
    MText* m_macroInsertTitle = nullptr;      // 89: the step entry, never placed
    MComboBox* m_macroInsertPlace = nullptr;  // 90
    CRadioButton* m_macroEventRadios[3] = {}; // 91 key, 92 mouse, 93 delay
    MEdit* m_macroKeyEdit = nullptr;          // 94
    MComboBox* m_macroMouseCombo = nullptr;   // 96
    MEdit* m_macroNumberEdit = nullptr;       // 95
    MButton* m_macroInsertButton = nullptr;   // 97
    MButton* m_macroAddButton = nullptr;      // 98
    MButton* m_macroDeleteButton = nullptr;   // 99
    MButton* m_macroCopyButton = nullptr;     // 100, never placed
    MButton* m_macroImportButton = nullptr;   // 101
    MButton* m_macroExportButton = nullptr;   // 102
    MButton* m_macroRenameButton = nullptr;   // 103
    MText* m_playCountTitle = nullptr;        // 105
    MEdit* m_playCountEdit = nullptr;         // 104
    CRadioButton* m_delayRadios[3] = {};      // 106 measured, 107 none, 108 fixed
    CRadioButton* m_loopRadios[3] = {};       // 109, 110, 111: loop types 0, 16, 32
    MEdit* m_fixedDelayEdit = nullptr;        // 112
    MText* m_fixedDelayUnit = nullptr;        // 113
    MButton* m_recordButton = nullptr;        // 114
    MButton* m_stopRecordButton = nullptr;    // 115, shown instead of 114 while recording
    MText* m_stepsTitle = nullptr;            // 117
    CImageButton* m_stepDelayButton = nullptr;  // 118, never placed
    CImageButton* m_stepUpButton = nullptr;     // 119
    CImageButton* m_stepDownButton = nullptr;   // 120
    CImageButton* m_stepDeleteButton = nullptr; // 121
    CArea* m_stepsPanel = nullptr;            // 116
    CArea* m_stepsHeader = nullptr;           // 122
    MText* m_stepsColumns[3] = {};            // 123, 124, 125
    CRecordList* m_stepList = nullptr;        // 126
    MButton* m_saveStepsButton = nullptr;     // 127

    // ---- the mouse key page ----
    CImageButton* m_mouseProfileButtons[5] = {};  // 506 add, 507 delete, 508 rename, 509 import, 510 export
    CArea* m_mouseProfilePanel = nullptr;     // 511
    DListBox* m_mouseProfileList = nullptr;   // 512: item data = profile id
    CArea* m_mouseKeyPanel = nullptr;         // 514
    MText* m_mouseKeyTitle = nullptr;         // 515
    MouseKeyCtrl* m_mouseKeyList = nullptr;   // 516
    MouseCtrl* m_mousePicture = nullptr;      // 517
    MText* m_mouseFunctionTitle = nullptr;    // 518
    MComboBox* m_mouseFunctionType = nullptr; // 519: item data = function type
    MComboBox* m_mouseFunctionValue = nullptr;  // 520
    MEdit* m_mouseKeyEdit = nullptr;          // 521, shown instead of 520 for keys
    MButton* m_mouseKeyApply = nullptr;       // 522
    // ---- the DPI and pointer page (layout 502) ----
    static constexpr int kReportRateCount = 4;
    static constexpr int kDpiStageCount = 7;
    CArea* m_reportRatePanel = nullptr;                        // 523
    MText* m_reportRateTitle = nullptr;                        // 524
    CRadioButton* m_reportRateButtons[kReportRateCount] = {};  // 525 to 528
    CArea* m_dpiPanel = nullptr;                               // 542
    MText* m_dpiCaption = nullptr;                             // 543: heading with the DPI
    DPIControl* m_dpiStages[kDpiStageCount] = {};              // 544 to 550
    MSlider* m_dpiSlider = nullptr;                            // 551
    MText* m_dpiMinText = nullptr;                             // 552: "50"
    MText* m_dpiMaxText = nullptr;                             // 543 again: "26000"
    MText* m_antiShakeTitle = nullptr;                         // 540
    MSlider* m_antiShakeSlider = nullptr;                      // 541
    MText* m_pointerSpeedTitle = nullptr;                      // 529
    MSlider* m_pointerSpeedSlider = nullptr;                   // 530
    MText* m_pointerSpeedText = nullptr;                       // 531
    CCheckButton* m_enhancePrecision = nullptr;                // 532
    MText* m_wheelLinesTitle = nullptr;                        // 533
    MSlider* m_wheelLinesSlider = nullptr;                     // 534
    MText* m_wheelLinesText = nullptr;                         // 535
    CCheckButton* m_wheelPageScroll = nullptr;                 // 536
    MText* m_doubleClickTitle = nullptr;                       // 537
    MSlider* m_doubleClickSlider = nullptr;                    // 538
    MText* m_doubleClickText = nullptr;                        // 539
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
