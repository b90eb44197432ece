/*
 * Keeps the filter driver's table of intercepted keys in step with the map of their assignments.
 * StopKeyRemap must come before ApplyRemapRows, which changes the map before it stops the monitor
 * itself.
 */
#include "RemapTable.h"

#include <cstring>

using namespace HidUsbFilter;

int BuildRemapTable(const std::vector<KeyMacroRow*>& rows, unsigned char table[kRemapTableBytes])
{
    std::memset(table, 0, kRemapTableBytes);
    int entries = 0;
    for (const KeyMacroRow* row : rows) {
        if (entries == kRemapTableEntries)
            break;
        unsigned char* entry = table + 4 * entries++;
        // The key code is stored low byte first: 0x0104 gives the entry 04 01 07 02.
        entry[0] = static_cast<unsigned char>(row->key_code & 0xFF);
        entry[1] = static_cast<unsigned char>((row->key_code >> 8) & 0xFF);
        entry[2] = 7;
        entry[3] = 0x02;
    }
    return entries;
}

void StopKeyRemap(KeyMonitor& monitor)
{
    monitor.Stop();
    monitor.ClearDriverTable();
}

void ApplyRemapRows(KeyMonitor& monitor, RemapMap& map, std::vector<KeyMacroRow*>& rows)
{
    map.clear();
    unsigned char table[kRemapTableBytes];
    // The table is built while all rows are still alive; below, a duplicate key code deletes the
    // earlier row.
    BuildRemapTable(rows, table);
    // Noted now, because the list is emptied before the test.
    const bool any = !rows.empty();
    for (KeyMacroRow* row : rows)
        map[row->key_code].reset(row);
    rows.clear();
    if (!any)
        return;
    monitor.Device().Control(kRequestSetRemapTable, table, sizeof table, nullptr, 0);
    monitor.Stop();
    monitor.Device().Control(kRequestStart1, nullptr, 0, nullptr, 0);
    monitor.Device().Control(kRequestStart2, nullptr, 0, nullptr, 0);
    // Without the driver no key event can ever come: no thread polls for one.
    if (monitor.Device().IsOpen())
        monitor.Start();
}
