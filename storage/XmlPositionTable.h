#pragma once

// The element table of an XmlDocument: one fixed-size entry per element of
// the document text, kept in blocks of 65536 so that a load allocates little
// and an entry never moves once its block is full.

#include <cstdint>

// One element of the text. Entry 0 stands for the document itself.
struct ElementEntry
{
    int32_t start;         // offset of the '<' of the start tag
    int32_t length;        // start tag through end tag; the start tag alone when empty or unended
    uint32_t tagLengths;   // bits 0-21 start-tag length, bits 22-31 end-tag length
    uint32_t levelFlags;   // bits 0-15 depth, higher bits the flags below
    int32_t parent;        // 0 for top-level elements
    int32_t firstChild;    // 0 = none
    int32_t nextSibling;   // 0 = none
    int32_t prevSibling;   // in a first child: the last child (a ring through the first child)

    static constexpr uint32_t kDepthMask = 0xFFFF;
    static constexpr uint32_t kWriteListMember = 0x20000;
    static constexpr uint32_t kFirstChild = 0x80000;
    static constexpr uint32_t kUnended = 0x100000;
    static constexpr uint32_t kErrorInside = 0x200000;
    static constexpr uint32_t kNotWellFormed = 0x800000;  // entry 0 only
    static constexpr uint32_t kRemoved = 0x1000000;       // taken out of the document by an edit

    static constexpr int kMaxStartTagLength = 0x3FFFFF;
    static constexpr int kMaxEndTagLength = 0x3FF;
    static constexpr int kMaxDepth = 0xFFFF;

    int StartTagLength() const { return static_cast<int>(tagLengths & 0x3FFFFF); }
    int EndTagLength() const { return static_cast<int>(tagLengths >> 22); }
    void SetTagLengths(int startTag, int endTag)
    {
        tagLengths = (static_cast<uint32_t>(startTag) & 0x3FFFFF) | (static_cast<uint32_t>(endTag) << 22);
    }
    int Depth() const { return static_cast<int>(levelFlags & kDepthMask); }
    void SetDepth(int depth) { levelFlags = (levelFlags & ~kDepthMask) | (static_cast<uint32_t>(depth) & kDepthMask); }
    bool Has(uint32_t flag) const { return (levelFlags & flag) != 0; }
    void Set(uint32_t flag) { levelFlags |= flag; }
    void Clear(uint32_t flag) { levelFlags &= ~flag; }
    int End() const { return start + length; }
};

// Entry i lives in block i >> 16 at slot i & 0xFFFF.
class PositionTable
{
public:
    static constexpr int kBlockEntries = 65536;

    PositionTable() = default;
    ~PositionTable();
    PositionTable(const PositionTable&) = delete;
    PositionTable& operator=(const PositionTable&) = delete;

    int Capacity() const { return m_capacity; }

    // Raises the capacity towards n, by at most one new block per call.
    // False when memory ran out; the table is then as it was.
    bool Grow(int n);
    // Grows a full table to 1.5 times its capacity (at least by one entry).
    bool GrowByHalf();
    void Free();

    ElementEntry& operator[](int i) { return m_blocks[i >> 16][i & 0xFFFF]; }
    const ElementEntry& operator[](int i) const { return m_blocks[i >> 16][i & 0xFFFF]; }

private:
    ElementEntry** m_blocks = nullptr;
    int m_capacity = 0;
    int m_pointerCount = 0;
};
