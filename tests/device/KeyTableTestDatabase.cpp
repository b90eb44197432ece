/*
 * Stores key assignments in a settings database, reads them back as rows this class owns, and
 * packs hand-written macro slots into expected blocks.
 */
#include "KeyTableTestDatabase.h"

#include "DeviceDataDB.h"

#include <algorithm>

MacroTableBlocks ExpectedMacroBlocks(const std::vector<std::vector<unsigned char>>& slots)
{
    std::vector<unsigned char> staging(kMacroStagingBytes, 0);
    for (size_t i = 0; i < slots.size(); ++i)
        std::copy(slots[i].begin(), slots[i].end(), staging.begin() + 64 * i);
    MacroTableBlocks blocks = {};
    // 128 entries take 768 staging bytes in sixes. Slot 1 starts at staging byte 64, which is
    // entry 10, data byte 4, so block byte 86.
    for (int k = 0; k < 128; ++k) {
        blocks[8 * k] = 0x07;
        blocks[8 * k + 1] = 0x88;
        std::copy_n(staging.begin() + 6 * k, 6, blocks.begin() + 8 * k + 2);
    }
    return blocks;
}

KeyTableTestDatabase::~KeyTableTestDatabase()
{
    FreeRows();
}

void KeyTableTestDatabase::Assign(int keyCode, int macroType, int macroValue)
{
    // macro_value2 1: a row with both values 0 would not be stored.
    TestSettingsDatabase::Assign(keyCode, macroType, macroValue, kProfile, kFnLayer, 1);
}

const std::vector<KeyMacroRow*>& KeyTableTestDatabase::Rows()
{
    // Rows from the previous call are freed first, so callers must not keep them.
    FreeRows();
    GetDeviceDataDB()->GetKeyBindings(kProfile, kFnLayer, m_rows);
    return m_rows;
}

void KeyTableTestDatabase::FreeRows()
{
    DeleteRows(m_rows);
}
