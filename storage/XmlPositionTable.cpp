/*
 * Grows and frees the blocks of the element table through an array of block pointers. Blocks fill
 * strictly in order, and one growth reaches at most the end of the next block, so a caller that
 * asks for more must check Capacity() afterwards. Indexing has no range check.
 */
#include "XmlPositionTable.h"

#include <climits>
#include <cstdlib>
#include <cstring>

PositionTable::~PositionTable()
{
    Free();
}

bool PositionTable::Grow(int n)
{
    if (n <= m_capacity)
        return true;
    int last = m_capacity > 0 ? (m_capacity - 1) >> 16 : 0;
    int need = (n - 1) >> 16;
    // A jump past the next block is cut to that block's end: capacity 400000 and n 600000 give
    // last 6 and need 9, so need becomes 7 and n 524288.
    if (need > last + 1) {
        need = last + 1;
        n = (last + 2) * kBlockEntries;
    }
    if (need >= m_pointerCount) {
        int count = need * 2 + 4;
        // The null pointers from calloc let realloc create a block and let Free pass over unused
        // slots.
        auto** blocks = static_cast<ElementEntry**>(std::calloc(static_cast<size_t>(count), sizeof(ElementEntry*)));
        if (!blocks)
            return false;
        if (m_blocks)
            std::memcpy(blocks, m_blocks, static_cast<size_t>(m_pointerCount) * sizeof(ElementEntry*));
        std::free(m_blocks);
        m_blocks = blocks;
        m_pointerCount = count;
    }
    // Block last must be full before a later block may exist.
    int lastHeld = m_capacity - last * kBlockEntries;
    if (need > last && lastHeld < kBlockEntries) {
        void* p = std::realloc(m_blocks[last], static_cast<size_t>(kBlockEntries) * sizeof(ElementEntry));
        if (!p)
            return false;
        m_blocks[last] = static_cast<ElementEntry*>(p);
        m_capacity = (last + 1) * kBlockEntries;
    }
    size_t entries = static_cast<size_t>(n - need * kBlockEntries);
    void* p = std::realloc(m_blocks[need], entries * sizeof(ElementEntry));
    if (!p)
        return false;
    m_blocks[need] = static_cast<ElementEntry*>(p);
    m_capacity = n;
    return true;
}

bool PositionTable::GrowByHalf()
{
    if (m_capacity >= INT_MAX - 1)
        return false;
    long long n = static_cast<long long>(m_capacity) + m_capacity / 2;
    // Half of 0 or 1 is 0, so this still adds one entry.
    if (n <= m_capacity)
        n = m_capacity + 1;
    if (n > INT_MAX - 1)
        n = INT_MAX - 1;
    return Grow(static_cast<int>(n));
}

void PositionTable::Free()
{
    for (int i = 0; i < m_pointerCount; ++i)
        std::free(m_blocks[i]);
    std::free(m_blocks);
    m_blocks = nullptr;
    m_capacity = 0;
    m_pointerCount = 0;
}
