#pragma once
// A settings database of its own in a temporary folder, opened as the
// program's one DeviceDataDB, with the key assignments and macros that a key
// table test needs. Closed and removed again when the object goes.

#include "DatabaseRows.h"
#include "MacroEncoder.h"
#include "storage/TestSettingsDatabase.h"

#include <vector>

// The 16 macro blocks that must go out for these slots (each written out by
// hand from byte 0, the rest of the staging area zero): entry k is 07 88 and
// staging bytes 6k to 6k + 5.
MacroTableBlocks ExpectedMacroBlocks(const std::vector<std::vector<unsigned char>>& slots);

using TestStep = TestMacroStep;

class KeyTableTestDatabase : public TestSettingsDatabase {
public:
    static constexpr int kProfile = 1;
    static constexpr int kFnLayer = 0;

    ~KeyTableTestDatabase();

    // Stores the assignment of a key in the test profile and layer.
    void Assign(int keyCode, int macroType, int macroValue);
    // The key rows of the test profile and layer, as the upload reads them.
    const std::vector<KeyMacroRow*>& Rows();

private:
    void FreeRows();

    std::vector<KeyMacroRow*> m_rows;
};
