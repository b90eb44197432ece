/*
 * Packs plain key assignments into the block the keyboard takes: a flat table is filled first,
 * then cut into marked entries of six bytes.
 */
#include "KeyTableEncoder.h"

#include "MacroEncoder.h"

#include <algorithm>

KeyTableBlock BuildKeyTableBlock(const std::vector<KeyMacroRow*>& keyRows)
{
    std::array<unsigned char, 48> table = {};
    int n = 0;
    for (const KeyMacroRow* row : keyRows) {
        if (n == kKeyTableRows)
            break;
        if (!row || row->macro_type == kKeyAssignNone || row->macro_type == kKeyAssignMacro ||
            row->macro_type == kKeyAssignShortcut)
            continue;
        // Here n counts accepted rows, so skipped ones leave no gap. A first row with key code 4
        // and value 5 fills table bytes 0 and 12, which become block bytes 2 and 18.
        table[n] = static_cast<unsigned char>(row->key_code & 0xFF);
        table[kKeyTableRows + n] = static_cast<unsigned char>(row->macro_value & 0xFF);
        ++n;
    }

    KeyTableBlock block = {};
    for (int j = 0; j < 8; ++j) {
        unsigned char* entry = block.data() + 8 * j;
        entry[0] = 0x07;
        entry[1] = 0x99;
        std::copy_n(table.data() + 6 * j, 6, entry + 2);
    }
    return block;
}
