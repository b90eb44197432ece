/*
 * Writes profiles and single macros as XML files and reads them back with strict checks. Reading
 * goes element by element: AttributeReader collects the attributes, the IsValid functions check
 * the ranges, and the first bad value rejects the whole file. Writing builds the document in
 * memory and hands it to SaveReplacing, which swaps it in for the old file. The readers fill their
 * output as they go, so after a false result it may hold part of a file and must not be used.
 * Element order and nesting are shared between writers and readers and must be changed on both
 * sides.
 */
#include "ProfileFiles.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <set>

#include "MouseMacroBlock.h"
#include "XmlDocument.h"

namespace {

constexpr wchar_t kDeclaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// Function kinds of key rows.
constexpr int kKindNone = 0;
constexpr int kKindDisabled = 1;
constexpr int kKindKey = 2;
constexpr int kKindMacro = 3;
constexpr int kKindMouseButton = 5;
constexpr int kKindMedia = 6;
constexpr int kKindShortcut = 7;
constexpr int kKindHighKey = 12;

// The same upper limit as the delay field of the mouse macro block. A delay of 0 is accepted here;
// the mouse encoder raises it to 1.
constexpr int kMaxDelayMs = 32767;
constexpr int kMaxPlayTimes = 99;
constexpr int kMaxModifiers = 15;
constexpr int kFirstHighKeyCode = 500;
constexpr int kLastHighKeyCode = 0xFFFF;

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// A decimal integer as "%d" writes it (blanks around it allowed); false for
// a missing, empty or other text and for one that does not fit an int.
bool ParseInt(const CString& text, int& value)
{
    const std::wstring s = text.str();
    size_t i = 0;
    while (i < s.size() && std::iswspace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == L'-' || s[i] == L'+'))
        negative = s[i++] == L'-';
    const size_t digits = i;
    long long number = 0;
    while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') {
        number = number * 10 + (s[i++] - L'0');
        // Stops long before the long long could overflow, however many digits follow. 2147483648
        // itself gets through because it is valid with a minus sign.
        if (number > 0x80000000LL)
            return false;
    }
    // Catches an empty text as well as a lone sign.
    if (i == digits)
        return false;
    while (i < s.size() && std::iswspace(s[i]))
        ++i;
    if (i != s.size())
        return false;
    number = negative ? -number : number;
    // After the sign is applied, one value is left to refuse: plus 2147483648. Minus 2147483648
    // still fits an int.
    if (number > 0x7FFFFFFFLL)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Reads attributes of the current element; the first failure sticks.
class AttributeReader
{
public:
    explicit AttributeReader(XmlDocument& document) : m_document(document) {}

    int Int(const wchar_t* name)
    {
        // A failed value reads as 0, which can be a valid setting, so callers must ask Ok() before
        // they use what they read. One check after the last attribute is enough.
        int value = 0;
        if (!ParseInt(m_document.GetAttribute(name), value))
            m_ok = false;
        return value;
    }
    CString Text(const wchar_t* name)
    {
        CString value = m_document.GetAttribute(name);
        // Only the length is checked; an empty text passes, and a caller that needs one must test
        // for it.
        if (value.GetLength() > ProfileFiles::kMaxTextLength)
            m_ok = false;
        return value;
    }
    bool Ok() const { return m_ok; }

private:
    XmlDocument& m_document;
    bool m_ok = true;
};

bool LoadDocument(XmlDocument& document, const wchar_t* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return false;
    // Windows reports the size in two 32-bit halves. Joining them keeps a file of 4 GB or more
    // from looking small.
    const long long size = (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // The size is tested first, so a file over the limit is not loaded at all.
    return size <= ProfileFiles::kMaxFileBytes && document.Load(path);
}

void WriteMacroInfo(XmlDocument& document, const MacroRow& macro, bool withId)
{
    document.AddElement(L"macroinfo");
    // Taken right after AddElement, so it is the position of the new element, and the attributes
    // go there.
    const int at = document.GetCurrentPosition();
    document.SetAttributeAt(at, L"name", macro.name);
    if (withId)
        document.SetAttributeAt(at, L"macro_id", macro.macro_id);
    document.SetAttributeAt(at, L"times", macro.play_times);
    document.SetAttributeAt(at, L"type", macro.delay_type);
    document.SetAttributeAt(at, L"looptype", macro.loop_type);
    document.SetAttributeAt(at, L"delaytime", macro.delay_time);
}

// <macroitems> with the steps, entered and left again.
void WriteSteps(XmlDocument& document, const std::vector<MacroRecordRow>& steps, bool withLoopType)
{
    document.AddElement(L"macroitems");
    document.EnterElement();
    for (const MacroRecordRow& step : steps) {
        document.AddElement(L"item");
        const int at = document.GetCurrentPosition();
        document.SetAttributeAt(at, L"desc", step.desc);
        document.SetAttributeAt(at, L"type", step.type);
        // Written in macro files but not in profiles; ReadSteps does not look at it.
        if (withLoopType)
            document.SetAttributeAt(at, L"looptype", 0);
        document.SetAttributeAt(at, L"value", step.value);
        document.SetAttributeAt(at, L"delay_time", step.delay_time);
    }
    document.LeaveElement();
}

bool ReadMacroInfo(XmlDocument& document, bool withId, MacroRow& macro)
{
    AttributeReader read(document);
    macro.name = read.Text(L"name");
    // A macro file carries no id, so there macro_id keeps the value the caller passed in.
    if (withId)
        macro.macro_id = read.Int(L"macro_id");
    macro.play_times = read.Int(L"times");
    macro.delay_type = read.Int(L"type");
    macro.loop_type = read.Int(L"looptype");
    macro.delay_time = read.Int(L"delaytime");
    return read.Ok() && ProfileFiles::IsValidMacro(macro);
}

// The items of the current <macroitems> element (entered here).
bool ReadSteps(XmlDocument& document, std::vector<MacroRecordRow>& steps)
{
    document.EnterElement();
    bool ok = true;
    while (ok && document.FindElement(L"item")) {
        // Tested before the item is read, so a file with exactly kMaxMacroSteps steps is still
        // accepted and one more fails.
        if (static_cast<int>(steps.size()) >= ProfileFiles::kMaxMacroSteps) {
            ok = false;
            // Leaves the loop instead of returning, so that LeaveElement below still balances
            // EnterElement.
            break;
        }
        AttributeReader read(document);
        MacroRecordRow step;
        step.desc = read.Text(L"desc");
        step.type = read.Int(L"type");
        step.value = read.Int(L"value");
        step.delay_time = read.Int(L"delay_time");
        // The index is not stored in the file; the order of the items sets it, starting at 0.
        step.record_index = static_cast<int>(steps.size());
        ok = read.Ok() && ProfileFiles::IsValidStep(step);
        // A bad step is added too, but ok then ends the loop and the caller gets false.
        steps.push_back(step);
    }
    document.LeaveElement();
    return ok;
}

} // namespace

bool ProfileFiles::IsValidMacro(const MacroRow& macro)
{
    // The loop types 16 and 32 are single bits, clear of bit 0, which the flags byte of the mouse
    // macro block keeps set.
    return InRange(macro.play_times, 1, kMaxPlayTimes) && InRange(macro.delay_type, 1, 3) &&
           (macro.loop_type == 0 || macro.loop_type == 16 || macro.loop_type == 32) &&
           InRange(macro.delay_time, 0, kMaxDelayMs);
}

bool ProfileFiles::IsValidStep(const MacroRecordRow& step)
{
    // Types 2 and 3 are the key-down and key-up steps, the two that EncodeMouseMacroRecords
    // writes.
    return (step.type == 2 || step.type == 3) && InRange(step.value, 1, 255) &&
           InRange(step.delay_time, 0, kMaxDelayMs);
}

bool ProfileFiles::IsValidKeyFunction(KeySide side, const KeyMacroRow& row)
{
    // These limits hold for every kind and both sides; the rest depends on the kind.
    if (row.fn_layer != 0 || !InRange(row.key_code, 1, 255) || !InRange(row.layout_value, 0, 255) ||
        row.macro_value3 != 0)
        return false;
    const int kind = row.macro_type;
    const int value = row.macro_value;
    // Only a key with modifiers has a second value.
    if (row.macro_value2 != 0 && !(side == KeySide::Keyboard && kind == kKindKey))
        return false;
    // The kinds in this switch mean the same for keyboard and mouse. Any other kind goes on to the
    // checks for its side.
    switch (kind) {
    case kKindNone:
        return value == 0;  // restores the key's default
    case kKindKey:
        return InRange(value, 1, 255) && InRange(row.macro_value2, 0, kMaxModifiers);
    case kKindMacro:
        return value > 0;   // the caller knows which macros there are
    case kKindShortcut:
        // The encoder's own limits, so an accepted value has an entry in its shortcut table.
        return InRange(value, kFirstShortcut, kLastShortcut);
    default:
        break;
    }
    // Kinds 5 and 6 exist on both sides with different values: kind 5 with value 208 is valid for
    // a mouse key and refused for a keyboard key, where 1, 2, 3, 7 and 8 are allowed. A mouse key
    // cannot have the disabled kind.
    if (side == KeySide::Mouse) {
        if (kind == kKindMouseButton)
            return InRange(value, 208, 216);
        if (kind == kKindMedia)
            return InRange(value, 232, 249);
        return false;
    }
    switch (kind) {
    case kKindDisabled:
        return value == 1;
    case kKindMouseButton:
        return value == 1 || value == 2 || value == 3 || value == 7 || value == 8;
    case kKindMedia:
        return InRange(value, 1, 7);
    case kKindHighKey:
        return InRange(value, kFirstHighKeyCode, kLastHighKeyCode);
    default:
        return false;  // 8 to 11 name the program's own stored actions
    }
}

bool ProfileFiles::SaveReplacing(XmlDocument& document, const wchar_t* path)
{
    // Written next to the target, so the move below is a rename within one folder. Until that move
    // succeeds, the old file keeps its content.
    const std::wstring temporary = std::wstring(path) + L".part";
    if (!document.Save(temporary.c_str())) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    // Without the replace flag the move would fail whenever the target exists. Write-through makes
    // the call return only after the move has reached the disk.
    if (!MoveFileExW(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

bool ProfileFiles::WriteProfile(const wchar_t* path, const CString& name, const std::vector<KeyMacroRow>& rows,
                                const std::vector<FileMacro>& macros)
{
    XmlDocument document;
    document.SetText(kDeclaration);
    document.AddElement(L"profile");
    document.EnterElement();
    document.AddElement(L"profileinfo");
    document.SetAttributeAt(document.GetCurrentPosition(), L"name", name);
    document.AddElement(L"keyitems");
    document.EnterElement();
    for (const KeyMacroRow& row : rows) {
        document.AddElement(L"item");
        const int at = document.GetCurrentPosition();
        document.SetAttributeAt(at, L"fn_layer", row.fn_layer);
        document.SetAttributeAt(at, L"key_code", row.key_code);
        document.SetAttributeAt(at, L"layout_value", row.layout_value);
        document.SetAttributeAt(at, L"layout_desc", row.layout_desc);
        document.SetAttributeAt(at, L"macro_type", row.macro_type);
        document.SetAttributeAt(at, L"macro_value", row.macro_value);
        document.SetAttributeAt(at, L"macro_value2", row.macro_value2);
        document.SetAttributeAt(at, L"macro_value3", row.macro_value3);
        document.SetAttributeAt(at, L"macro_desc", row.macro_desc);
    }
    // Back to the level of <profile>: the macros are siblings of <keyitems>, not children.
    document.LeaveElement();
    for (const FileMacro& macro : macros) {
        WriteMacroInfo(document, macro.macro, true);
        // In a profile the steps lie inside their <macroinfo>, which ties them to the right macro
        // when there are several.
        document.EnterElement();
        WriteSteps(document, macro.steps, false);
        document.LeaveElement();
    }
    document.LeaveElement();
    return SaveReplacing(document, path);
}

bool ProfileFiles::ReadProfile(const wchar_t* path, KeySide side, const std::vector<int>& existingMacroIds,
                               CString& name, std::vector<KeyMacroRow>& rows, std::vector<FileMacro>& macros)
{
    name.Empty();
    rows.clear();
    macros.clear();
    XmlDocument document;
    if (!LoadDocument(document, path) || !document.FindElement(L"profile"))
        return false;
    document.EnterElement();
    if (!document.FindElement(L"profileinfo"))
        return false;
    AttributeReader info(document);
    name = info.Text(L"name");
    // A keyboard profile needs a name; a mouse profile may have an empty one.
    if (!info.Ok() || (side == KeySide::Keyboard && name.IsEmpty()))
        return false;

    if (document.FindElement(L"keyitems")) {
        document.EnterElement();
        // Each FindElement moves on to the next item, which is what ends this loop.
        while (document.FindElement(L"item")) {
            if (static_cast<int>(rows.size()) >= kMaxKeyItems)
                return false;
            AttributeReader read(document);
            KeyMacroRow row;
            row.fn_layer = read.Int(L"fn_layer");
            row.key_code = read.Int(L"key_code");
            row.layout_value = read.Int(L"layout_value");
            row.layout_desc = read.Text(L"layout_desc");
            row.macro_type = read.Int(L"macro_type");
            row.macro_value = read.Int(L"macro_value");
            row.macro_value2 = read.Int(L"macro_value2");
            row.macro_value3 = read.Int(L"macro_value3");
            row.macro_desc = read.Text(L"macro_desc");
            if (!read.Ok() || !IsValidKeyFunction(side, row))
                return false;
            rows.push_back(row);
        }
        document.LeaveElement();
    }

    // The macros follow the key items; each file id counts once.
    std::set<int> fileIds;
    while (document.FindElement(L"macroinfo")) {
        FileMacro macro;
        if (!ReadMacroInfo(document, true, macro.macro))
            return false;
        document.EnterElement();
        // A macro without <macroitems> is accepted and has no steps.
        const bool stepsOk = !document.FindElement(L"macroitems") || ReadSteps(document, macro.steps);
        document.LeaveElement();
        if (!stepsOk)
            return false;
        // For a repeated id the first macro is kept. Later ones still have to pass the checks
        // above but are dropped, and they do not count towards the limit.
        if (fileIds.insert(macro.macro.macro_id).second) {
            if (static_cast<int>(macros.size()) >= kMaxKeyItems)
                return false;
            macros.push_back(std::move(macro));
        }
    }

    // A macro key plays a macro of the file or one that exists.
    for (const KeyMacroRow& row : rows) {
        if (row.macro_type == kKindMacro && !fileIds.count(row.macro_value) &&
            std::find(existingMacroIds.begin(), existingMacroIds.end(), row.macro_value) == existingMacroIds.end())
            return false;
    }
    return true;
}

bool ProfileFiles::WriteMacro(const wchar_t* path, const FileMacro& macro)
{
    XmlDocument document;
    document.SetText(kDeclaration);
    document.AddElement(L"macro");
    document.EnterElement();
    WriteMacroInfo(document, macro.macro, false);
    // Here <macroitems> follows <macroinfo> as a sibling, unlike in a profile, so there is no
    // EnterElement between the two calls.
    WriteSteps(document, macro.steps, true);
    document.LeaveElement();
    return SaveReplacing(document, path);
}

bool ProfileFiles::ReadMacro(const wchar_t* path, FileMacro& macro)
{
    macro = FileMacro();
    XmlDocument document;
    if (!LoadDocument(document, path) || !document.FindElement(L"macro"))
        return false;
    document.EnterElement();
    if (!document.FindElement(L"macroinfo") || !ReadMacroInfo(document, false, macro.macro))
        return false;
    // Searches at the level of <macroinfo>, as WriteMacro lays it out. A file without steps gives
    // an empty macro and still succeeds.
    return !document.FindElement(L"macroitems") || ReadSteps(document, macro.steps);
}
