#pragma once

// The program's one settings database (GetDeviceDataDB) opened on a
// temporary folder of the test's own, closed and removed again when the
// object goes; and the macros and key assignments that the tests of the
// layers above the database store in it.

#include <vector>

#include "DeviceDataDB.h"
#include "TempFolder.h"

struct TestMacroStep
{
    int type;   // 2 key down, 3 key up, others not played
    int vk;     // Windows virtual-key code
    int delay;  // ms
};

// Stores a macro with these play times and steps (record indexes in order)
// in the database; answers its id.
inline int AddTestMacro(DeviceDataDB& db, int playTimes, const std::vector<TestMacroStep>& steps)
{
    MacroRow macro;
    macro.name = L"Macro";
    macro.play_times = playTimes;
    const int id = db.InsertMacro(macro);
    std::vector<MacroRecordRow> records;
    for (size_t i = 0; i < steps.size(); ++i) {
        MacroRecordRow r;
        r.macro_id = id;
        r.type = steps[i].type;
        r.record_index = static_cast<int>(i);
        r.value = steps[i].vk;
        r.delay_time = steps[i].delay;
        records.push_back(r);
    }
    db.InsertMacroRecords(records);
    return id;
}

class TestSettingsDatabase
{
public:
    using Step = TestMacroStep;

    TestSettingsDatabase() { m_open = GetDeviceDataDB()->Open(m_folder.Path(), L"test"); }
    ~TestSettingsDatabase()
    {
        GetDeviceDataDB()->Close();
    }
    TestSettingsDatabase(const TestSettingsDatabase&) = delete;
    TestSettingsDatabase& operator=(const TestSettingsDatabase&) = delete;

    bool IsOpen() const { return m_open; }

    // A macro with these play times and steps; its id.
    int AddMacro(int playTimes, const std::vector<Step>& steps)
    {
        return AddTestMacro(*GetDeviceDataDB(), playTimes, steps);
    }

    // Stores a key assignment as the key page does. A row whose two values
    // are 0 is not stored.
    void Assign(int keyCode, int macroType, int macroValue, int profile = 1, int fnLayer = 0, int macroValue2 = 0)
    {
        KeyMacroRow row;
        row.profile = profile;
        row.fn_layer = fnLayer;
        row.key_code = keyCode;
        row.macro_type = macroType;
        row.macro_value = macroValue;
        row.macro_value2 = macroValue2;
        GetDeviceDataDB()->SetKeyBinding(row);
    }

private:
    TempFolder m_folder{L"db"};
    bool m_open = false;
};
