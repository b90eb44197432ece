#pragma once

// The layout file of a device model, layouts\<layout file>.xml in the program
// folder: the pictures the model uses (function flags), its firmware, its
// light modes with their defaults and slider maxima, and either the mouse
// picture with its buttons or the keyboard picture with its keys.
//
//   <device.info>
//     <function value="127"/>
//     <firmware url=".." file="Q770K1_Update.exe" version="105"/>
//     <light default_mode="3" default_brightness="4" default_speed="2" brightness_max="4"
//            speed_max="4" rgb_keyboard="1" show_sleeptime="0">
//       <info name="400" mode="1" attribute="1"/> ...
//     </light>
//     mice:      <mouse_image file_name="q770_m650.png"/>
//                <mouse_key> <key name="860" key_value="208" direction="0" rect="90#162#58"
//                                 func_desc="820" func_type="5" func_value="208"/> ... </mouse_key>
//     keyboards: <Keyboard xpos="362" ypos="130" width="818" height="277" image="q770_k1.png">
//                  <KeyItems> <key code="29" name="Esc" desc="Escape" rect="19#40#34#34"/> ... </KeyItems>
//                </Keyboard>
//   </device.info>
//
// The common part is read in the order above (each element forward from the
// one found last); the mouse part after the light element, the keyboard part
// anywhere below the root. Decimal numbers read their leading digits (0 when
// none), key codes are hexadecimal. Every member starts from its default, so
// what a file or an element lacks is never left from an earlier read. File
// names are kept only when they are plain names (PlainFileName.h).

#include <vector>

#include "CRect.h"
#include "CString.h"

struct LayoutLightMode
{
    CString name;       // decimal id of the mode's language text
    int mode = 0;
    int attribute = 0;  // the mode's feature bits
};

struct LayoutMouseKey
{
    CString name;       // decimal id of the button's language text
    int keyValue = 0;
    int direction = 0;
    // rect "A#B#C": the call-out runs from (A, C) to (B, C).
    int a = 0;
    int b = 0;
    int c = 0;
    CString funcDesc;   // decimal id of the default function's text
    int funcType = 0;
    int funcValue = 0;
};

struct LayoutKeyItem
{
    CString name;
    CString desc;
    unsigned int code = 0;
    CRect rect;
};

struct DeviceLayout
{
    static constexpr int kDefaultFunction = 0x7F;

    bool loaded = false;          // the file was read and its root is device.info
    int function = kDefaultFunction;
    CString firmwareUrl;
    CString firmwareFile;
    CString firmwareVersion;      // decimal text

    bool hasLight = false;
    int defaultMode = 0;
    int defaultBrightness = 0;
    int defaultSpeed = 0;
    int brightnessMax = 0;        // 0 when the file gives none
    int speedMax = 0;
    bool rgbKeyboard = false;
    bool showSleepTime = false;
    std::vector<LayoutLightMode> lightModes;

    // Mice.
    CString mouseImage;           // file in the skin's mouse folder; empty when none
    std::vector<LayoutMouseKey> mouseKeys;

    // Keyboards.
    bool hasKeyboard = false;
    CRect keyboardRect;           // in window pixels
    CString keyboardImage;        // file in the skin's keyboard folder
    std::vector<LayoutKeyItem> keys;
};

// Reads the common part and the mouse part (`mouse`) or the keyboard part.
// Answers layout.loaded; a file that cannot be read leaves every default.
bool ReadDeviceLayoutFile(const wchar_t* path, bool mouse, DeviceLayout& layout);

// "x#y#w#h" as left x, top y, right x + w, bottom y + h. A missing "#" makes
// the number before it 0 and passes the whole rest on: "10#20" is x 10, y 0,
// w 0, h 20.
CRect ParseRectText(const wchar_t* text);

// The first `count` numbers of a "#"-joined text by the same rule.
std::vector<int> ParseHashNumbers(const wchar_t* text, int count);
