#pragma once
// The profile file and the macro file: what they hold, written with
// XmlDocument and read back with every value checked.
//
// Profile file:
//   <profile>
//     <profileinfo name=""/>
//     <keyitems> <item fn_layer key_code layout_value layout_desc macro_type
//                      macro_value macro_value2 macro_value3 macro_desc/>... </keyitems>
//     <macroinfo name macro_id times type looptype delaytime>    (one per macro used)
//       <macroitems> <item desc type value delay_time/>... </macroitems>
//     </macroinfo>...
//   </profile>
// Macro file:
//   <macro>
//     <macroinfo name times type looptype delaytime/>
//     <macroitems> <item desc type looptype value delay_time/>... </macroitems>
//   </macro>
// Every value is an attribute; integers are decimal. A file is written as
// UTF-8 beside its place and then moved over it, so an old file is never
// left half overwritten.
//
// A file is read whole before anything of it is stored: Read answers false
// for a file that is not well-formed, lacks an element or an integer
// attribute, or holds a value that the device's encoders or the program's
// tables do not take (key codes 1 to 255, Fn layer 0, the functions of each
// side, play counts 1 to 99, delays 0 to 32767, key-down and key-up steps,
// at most kMaxMacroSteps steps a macro).

#include <vector>

#include "CString.h"
#include "DatabaseRows.h"

class XmlDocument;

// Which page's profile a file is read for: the functions that a key item may
// hold differ.
enum class KeySide { Keyboard, Mouse };

// One macro of a file with its steps; macro_id is the file's id.
struct FileMacro
{
    MacroRow macro;
    std::vector<MacroRecordRow> steps;
};

class ProfileFiles
{
public:
    static constexpr int kMaxMacroSteps = 169;     // what the mouse's macro block holds
    static constexpr int kMaxKeyItems = 255;       // one per key code
    static constexpr int kMaxTextLength = 260;
    static constexpr long long kMaxFileBytes = 8 << 20;

    // ---- profile files ----
    // The key rows in the order given, then each macro once, in the order
    // the rows first name it.
    static bool WriteProfile(const wchar_t* path, const CString& name, const std::vector<KeyMacroRow>& rows,
                             const std::vector<FileMacro>& macros);
    // The profile's name, its key rows (profile 0) and its macros, each file
    // macro id once. `existingMacroIds` are the ids a key item may name
    // without a macro of the file.
    static bool ReadProfile(const wchar_t* path, KeySide side, const std::vector<int>& existingMacroIds,
                            CString& name, std::vector<KeyMacroRow>& rows, std::vector<FileMacro>& macros);

    // ---- macro files ----
    static bool WriteMacro(const wchar_t* path, const FileMacro& macro);
    static bool ReadMacro(const wchar_t* path, FileMacro& macro);

    // Whether a key row's function is one the side stores: the kinds that
    // point at the program's own stored actions (8 to 11) never are.
    static bool IsValidKeyFunction(KeySide side, const KeyMacroRow& row);
    static bool IsValidMacro(const MacroRow& macro);
    static bool IsValidStep(const MacroRecordRow& step);

    // Saves the document to a file beside the path, then replaces the path
    // with it; false (and the old file kept) when either fails.
    static bool SaveReplacing(XmlDocument& document, const wchar_t* path);
};
