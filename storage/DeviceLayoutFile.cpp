/*
 * Fills one DeviceLayout by walking the XML with a single shared cursor: ReadDeviceLayoutFile
 * reads the common elements, then passes the cursor to ReadLight and to ReadMouse or ReadKeyboard.
 * ReadLight and ReadMouse leave each element they enter, which puts the cursor back at the
 * caller's level; ReadKeyboard does not, as nothing is read after it. Rect texts go through
 * ParseHashNumbers, which gives exactly the requested count of numbers, so its callers index the
 * result without checking its size.
 */
#include "DeviceLayoutFile.h"

#include <cstdlib>

#include "PlainFileName.h"
#include "XmlDocument.h"

namespace {

int Decimal(const XmlDocument& xml, const wchar_t* name)
{
    return _wtoi(xml.GetAttribute(name));
}

void ReadLight(XmlDocument& xml, DeviceLayout& layout)
{
    layout.hasLight = true;
    layout.defaultMode = Decimal(xml, L"default_mode");
    layout.defaultBrightness = Decimal(xml, L"default_brightness");
    layout.defaultSpeed = Decimal(xml, L"default_speed");
    layout.brightnessMax = Decimal(xml, L"brightness_max");
    layout.speedMax = Decimal(xml, L"speed_max");
    layout.rgbKeyboard = Decimal(xml, L"rgb_keyboard") != 0;
    layout.showSleepTime = Decimal(xml, L"show_sleeptime") != 0;
    xml.EnterElement();
    while (xml.FindElement(L"info"))
        layout.lightModes.push_back({xml.GetAttribute(L"name"), Decimal(xml, L"mode"), Decimal(xml, L"attribute")});
    // Back to the level of the light element, where ReadMouse looks for its elements next.
    xml.LeaveElement();
}

void ReadMouse(XmlDocument& xml, DeviceLayout& layout)
{
    if (xml.FindElement(L"mouse_image"))
        layout.mouseImage = PlainFileNameOrEmpty(xml.GetAttribute(L"file_name"));
    if (!xml.FindElement(L"mouse_key"))
        return;
    xml.EnterElement();
    while (xml.FindElement(L"key")) {
        LayoutMouseKey key;
        key.name = xml.GetAttribute(L"name");
        key.keyValue = Decimal(xml, L"key_value");
        key.direction = Decimal(xml, L"direction");
        // "90#162#58" gives a 90, b 162 and c 58; an empty text gives three zeros.
        const std::vector<int> points = ParseHashNumbers(xml.GetAttribute(L"rect"), 3);
        key.a = points[0];
        key.b = points[1];
        key.c = points[2];
        key.funcDesc = xml.GetAttribute(L"func_desc");
        key.funcType = Decimal(xml, L"func_type");
        key.funcValue = Decimal(xml, L"func_value");
        layout.mouseKeys.push_back(key);
    }
    xml.LeaveElement();
}

void ReadKeyboard(XmlDocument& xml, DeviceLayout& layout)
{
    if (!xml.FindElement(L"Keyboard"))
        return;
    layout.hasKeyboard = true;
    const int x = Decimal(xml, L"xpos");
    const int y = Decimal(xml, L"ypos");
    // The file gives a size, CRect takes edges: x 362 with width 818 makes right 1180, y 130 with
    // height 277 makes bottom 407.
    layout.keyboardRect = CRect(x, y, x + Decimal(xml, L"width"), y + Decimal(xml, L"height"));
    layout.keyboardImage = PlainFileNameOrEmpty(xml.GetAttribute(L"image"));
    xml.EnterElement();
    if (!xml.FindElement(L"KeyItems"))
        return;
    xml.EnterElement();
    while (xml.FindElement(L"key")) {
        LayoutKeyItem key;
        // Base 16, so the text "29" is stored as 41.
        key.code = static_cast<unsigned int>(std::wcstol(xml.GetAttribute(L"code"), nullptr, 16));
        key.name = xml.GetAttribute(L"name");
        key.desc = xml.GetAttribute(L"desc");
        key.rect = ParseRectText(xml.GetAttribute(L"rect"));
        layout.keys.push_back(key);
    }
}

} // namespace

std::vector<int> ParseHashNumbers(const wchar_t* text, int count)
{
    std::vector<int> numbers;
    CString rest(text);
    for (int i = 0; i < count; ++i) {
        // The last number takes all that is left, and _wtoi stops at the next "#", so surplus
        // fields are ignored.
        if (i == count - 1) {
            numbers.push_back(_wtoi(rest));
            break;
        }
        const int hash = rest.Find(L'#');
        // The rest is not shortened here, so the last number still gets it: "7" with count 3 gives
        // 0, 0, 7.
        if (hash < 0) {
            numbers.push_back(0);
            continue;
        }
        numbers.push_back(_wtoi(rest.Left(hash)));
        rest = rest.Mid(hash + 1);
    }
    return numbers;
}

CRect ParseRectText(const wchar_t* text)
{
    const std::vector<int> n = ParseHashNumbers(text, 4);
    // "19#40#34#34" becomes left 19, top 40, right 53, bottom 74.
    return CRect(n[0], n[1], n[0] + n[2], n[1] + n[3]);
}

bool ReadDeviceLayoutFile(const wchar_t* path, bool mouse, DeviceLayout& layout)
{
    layout = DeviceLayout();
    XmlDocument xml;
    if (!xml.Load(path) || !xml.FindElement(L"device.info"))
        return false;
    layout.loaded = true;
    xml.EnterElement();
    // Without the element the default flags stay; an element without a usable value sets 0.
    if (xml.FindElement(L"function"))
        layout.function = Decimal(xml, L"value");
    if (xml.FindElement(L"firmware")) {
        layout.firmwareUrl = xml.GetAttribute(L"url");
        layout.firmwareFile = PlainFileNameOrEmpty(xml.GetAttribute(L"file"));
        layout.firmwareVersion = xml.GetAttribute(L"version");
    }
    if (xml.FindElement(L"light"))
        ReadLight(xml, layout);
    if (mouse) {
        ReadMouse(xml, layout);
    } else {
        // The keyboard part is looked up from the root's first child again;
        // parsing returns to the document level.
        if (xml.Parse() && xml.FindElement(L"device.info") && xml.EnterElement())
            ReadKeyboard(xml, layout);
    }
    return true;
}
