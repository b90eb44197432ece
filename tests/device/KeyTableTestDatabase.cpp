#include "KeyTableTestDatabase.h"

#include "DeviceDataDB.h"

#include <windows.h>

#include <algorithm>
#include <string>

MacroTableBlocks ExpectedMacroBlocks(const std::vector<std::vector<unsigned char>>& slots)
{
    std::vector<unsigned char> staging(MACRO_STAGING_BYTES, 0);
    for (size_t i = 0; i < slots.size(); ++i)
        std::copy(slots[i].begin(), slots[i].end(), staging.begin() + 64 * i);
    MacroTableBlocks blocks = {};
    for (int k = 0; k < 128; ++k) {
        blocks[8 * k] = 0x07;
        blocks[8 * k + 1] = 0x88;
        std::copy_n(staging.begin() + 6 * k, 6, blocks.begin() + 8 * k + 2);
    }
    return blocks;
}

KeyTableTestDatabase::KeyTableTestDatabase()
{
    static int made = 0;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    m_folder = std::filesystem::path(temp) /
               (L"pelkor-keytable-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++made));
    std::error_code ec;
    std::filesystem::create_directories(m_folder / L"db", ec);
    const std::wstring folder = m_folder.wstring() + L"\\";
    m_open = !ec && GetDeviceDataDB()->Open(folder.c_str(), L"keytable");
}

KeyTableTestDatabase::~KeyTableTestDatabase()
{
    FreeRows();
    DeviceDataDB* db = GetDeviceDataDB();
    db->m_db.Close();
    db->m_opened = false;
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}

int KeyTableTestDatabase::AddMacro(int playTimes, const std::vector<TestStep>& steps)
{
    DeviceDataDB* db = GetDeviceDataDB();
    const int id = db->AddMacro(L"test macro");
    MacroRow options;
    db->GetMacro(id, options);
    options.play_times = playTimes;
    db->UpdateMacroOptions(options);
    std::vector<MacroRecordRow> rows;
    for (size_t i = 0; i < steps.size(); ++i) {
        MacroRecordRow r;
        r.macro_id = id;
        r.type = steps[i].type;
        r.record_index = static_cast<int>(i);
        r.value = steps[i].vk;
        r.delay_time = steps[i].delay;
        rows.push_back(r);
    }
    db->InsertMacroRecords(rows);
    return id;
}

void KeyTableTestDatabase::Assign(int keyCode, int macroType, int macroValue)
{
    KeyMacroRow row;
    row.profile = kProfile;
    row.fn_layer = kFnLayer;
    row.key_code = keyCode;
    row.macro_type = macroType;
    row.macro_value = macroValue;
    row.macro_value2 = 1;  // a row with both values 0 would not be stored
    GetDeviceDataDB()->SetKeyBinding(row);
}

const std::vector<KeyMacroRow*>& KeyTableTestDatabase::Rows()
{
    FreeRows();
    GetDeviceDataDB()->GetKeyBindings(kProfile, kFnLayer, m_rows);
    return m_rows;
}

void KeyTableTestDatabase::FreeRows()
{
    for (KeyMacroRow* r : m_rows)
        delete r;
    m_rows.clear();
}
