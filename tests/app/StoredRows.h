#pragma once
// Copies of the rows that the settings database holds, for the tests that
// compare what a handler or an import stored.

#include <vector>

#include "DatabaseRows.h"
#include "DeviceDataDB.h"

template <class Row, class Read>
std::vector<Row> CopyRows(Read read)
{
    std::vector<Row*> rows;
    read(rows);
    std::vector<Row> out;
    for (const Row* row : rows)
        out.push_back(*row);
    DeleteRows(rows);
    return out;
}

// A key row of Fn layer 0, as a handler stores it.
inline KeyMacroRow KeyRow(int key, int kind, int value, const wchar_t* desc, int profile = 1, int value2 = 0)
{
    KeyMacroRow row;
    row.profile = profile;
    row.key_code = key;
    row.macro_type = kind;
    row.macro_value = value;
    row.macro_value2 = value2;
    row.macro_desc = desc;
    return row;
}

// The key rows of a profile's Fn layer 0, keyboard or mouse, in database order.
inline std::vector<KeyMacroRow> StoredKeyRows(int profile, bool mouse = false)
{
    return CopyRows<KeyMacroRow>([&](std::vector<KeyMacroRow*>& rows) {
        if (mouse)
            GetDeviceDataDB()->GetMouseKeyBindings(profile, 0, rows);
        else
            GetDeviceDataDB()->GetKeyBindings(profile, 0, rows);
    });
}

inline std::vector<MacroRow> StoredMacros()
{
    return CopyRows<MacroRow>([](std::vector<MacroRow*>& rows) { GetDeviceDataDB()->GetMacros(rows); });
}

inline std::vector<MacroRecordRow> StoredSteps(int macro)
{
    return CopyRows<MacroRecordRow>(
        [macro](std::vector<MacroRecordRow*>& rows) { GetDeviceDataDB()->GetMacroRecords(macro, rows); });
}
