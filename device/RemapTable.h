#pragma once
// The software remap table: which keys the filter driver intercepts, and the
// assignment each intercepted key code runs. The main window keeps a RemapMap
// and rebuilds it and the driver's table together, with the key monitor
// stopped in between, so the map is never read while it changes:
//
//   VHidev::Instance().ReleaseAll();
//   StopKeyRemap(monitor);                       // stop, clear the driver table
//   db->GetKeyBindings(profile, fnLayer, rows);
//   ApplyRemapRows(monitor, map, rows);          // table, start codes, thread

#include <map>
#include <memory>
#include <vector>

#include "DatabaseRows.h"
#include "KeyMonitor.h"

// Key code -> its assignment; owns the rows.
using RemapMap = std::map<int, std::unique_ptr<KeyMacroRow>>;

// Fills the 1024-byte driver table: entry i = {key code of row i, 7, 0x02},
// the rest zero. The table has 256 entries; rows past them are left out.
// Returns the number of entries written.
int BuildRemapTable(const std::vector<KeyMacroRow*>& rows, unsigned char table[HidUsbFilter::kRemapTableBytes]);

// Stops the monitor thread and clears the driver's table.
void StopKeyRemap(HidUsbFilter::KeyMonitor& monitor);

// Takes over `rows` (left empty) into `map`, replacing what it held; a later
// row with the same key code replaces an earlier one. With at least one row
// it sends the table, stops the monitor again, sends the two start requests
// and, when the driver is open, starts the monitor thread; with none the
// driver table stays as it was (cleared by StopKeyRemap) and no thread runs.
void ApplyRemapRows(HidUsbFilter::KeyMonitor& monitor, RemapMap& map, std::vector<KeyMacroRow*>& rows);
