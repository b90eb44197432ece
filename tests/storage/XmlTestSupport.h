/*
 * Gives the tests a scratch folder, whole-file reading and writing, conversion between UTF-8 and
 * wide strings, and two ways through a document. TreeDump follows the links of the element table
 * and renders it as text, so two tables can be compared as strings; TableIsSound runs the same
 * pass for its link checks alone. WalkElements uses only the navigation calls and therefore moves
 * the document's current position, which TreeDump leaves alone.
 */
#pragma once

// Helpers shared by the XmlDocument tests: a temporary folder, raw file
// bytes, and views of a document's element table that two documents can be
// compared by.

#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "XmlDocument.h"

namespace xmltest {

// A fresh folder under the temporary folder, removed with everything in it.
class TempDir
{
public:
    TempDir()
    {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        // CreateDirectoryW is itself the test for a free name, so two runs cannot both take the
        // same folder. A taken name moves on to n + 1; any other error ends the search and leaves
        // the path empty.
        for (unsigned n = GetTickCount() ^ GetCurrentProcessId();; ++n) {
            wchar_t name[MAX_PATH];
            swprintf(name, MAX_PATH, L"%sxmltest-%08x", base, n);
            if (CreateDirectoryW(name, nullptr)) {
                m_path = name;
                break;
            }
            if (GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
    }
    ~TempDir() { Remove(m_path); }
    // A copy would delete the same folder a second time, or while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::wstring& Path() const { return m_path; }
    std::wstring File(const wchar_t* name) const { return m_path + L"\\" + name; }

private:
    // Empties the folder depth first, because RemoveDirectoryW removes only empty folders.
    static void Remove(const std::wstring& dir)
    {
        // The path is empty when the constructor made no folder; the pattern would then be "\*",
        // the root of the current drive.
        if (dir.empty())
            return;
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = fd.cFileName;
                // Following "." would recurse without end, and ".." would climb out of the folder.
                if (name == L"." || name == L"..")
                    continue;
                std::wstring full = dir + L"\\" + name;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(full);
                else
                    DeleteFileW(full.c_str());
            } while (FindNextFileW(h, &fd));
            // An open search handle keeps the folder in use, so it is closed before the folder is
            // removed.
            FindClose(h);
        }
        RemoveDirectoryW(dir.c_str());
    }

    std::wstring m_path;
};

inline bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs first so that the file is closed even after a short write; its result counts
    // because buffered bytes may fail only then.
    return std::fclose(f) == 0 && ok;
}

// A file that cannot be opened gives the same empty string as an empty one.
inline std::string ReadBytes(const std::wstring& path)
{
    std::string out;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f)
        return out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

inline bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string Utf8(const std::wstring& s)
{
    // The API treats a length of 0 as an error, so empty input is answered here.
    if (s.empty())
        return std::string();
    // Passing the length keeps embedded zeros and counts no terminator; the first call only
    // measures, for example 3 bytes for U+4E2D.
    int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

inline std::wstring Wide(const std::string& s, UINT codePage = CP_UTF8)
{
    if (s.empty())
        return std::wstring();
    int n = MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
}

// The element name of a table entry, read from the text.
inline std::wstring EntryName(const XmlDocument& doc, int index)
{
    const ElementEntry* e = doc.GetEntry(index);
    if (!e)
        return std::wstring();
    const wchar_t* t = doc.GetText();
    int end = doc.GetTextLength();
    // `start` is the offset of the '<'. For <a x="1"/> at 0, p is 1 and q stops at the space at 2,
    // giving "a".
    int p = e->start + 1, q = p;
    while (q < end && t[q] != L' ' && t[q] != L'\t' && t[q] != L'\r' && t[q] != L'\n' && t[q] != L'/' && t[q] != L'>')
        ++q;
    return std::wstring(t + p, static_cast<size_t>(q - p));
}

// The tree of a document's table in document order, one line per element
// with its positions, lengths, depth and flags, indented by nesting. Also
// checks the sibling ring of every parent; a broken link shows as " !" at
// the end of its line and makes `sound` false.
inline std::string TreeDump(const XmlDocument& doc, bool* sound = nullptr)
{
    if (sound)
        *sound = true;
    std::ostringstream out;
    // Entry 0 stands for the document itself; it is not printed, and its children are at level 0.
    const ElementEntry* root = doc.GetEntry(0);
    if (!root)
        return "no table";
    // `child` is the next entry to print under `parent`; 0 means that none is left.
    struct Frame
    {
        int parent, child, level;
    };
    std::vector<Frame> stack{{0, root->firstChild, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (!f.child) {
            stack.pop_back();
            continue;
        }
        int i = f.child;
        const ElementEntry* e = doc.GetEntry(i);
        // Without an entry there are no links to follow, so the dump ends here with what it has.
        if (!e) {
            out << "! bad index " << i << "\n";
            if (sound)
                *sound = false;
            return out.str();
        }
        const ElementEntry* p = doc.GetEntry(f.parent);
        bool firstOfParent = p->firstChild == i;
        const ElementEntry* next = e->nextSibling ? doc.GetEntry(e->nextSibling) : nullptr;
        // The last child has nextSibling 0, and the first child's prevSibling points to the last.
        // For children 1, 2, 3 the prevSibling values are 3, 1, 2; an only child points to itself.
        bool ringOk = (e->nextSibling ? next && next->prevSibling == i
                                      : doc.GetEntry(p->firstChild)->prevSibling == i) &&
                      e->parent == f.parent && (firstOfParent == ((e->levelFlags & ElementEntry::kFirstChild) != 0));
        out << std::string(static_cast<size_t>(f.level) * 2, ' ') << Utf8(EntryName(doc, i)) << " s=" << e->start
            << " l=" << e->length << " st=" << e->StartTagLength() << " et=" << e->EndTagLength()
            << " d=" << e->Depth() << " f=" << std::hex << (e->levelFlags & ~ElementEntry::kDepthMask) << std::dec
            << (ringOk ? "" : " !") << "\n";
        if (!ringOk && sound)
            *sound = false;
        // `f` refers into the stack, and push_back may move the stack's storage. The level is
        // therefore copied and `f.child` advanced before the push.
        int level = f.level;
        f.child = e->nextSibling;
        if (e->firstChild)
            stack.push_back({i, e->firstChild, level + 1});
    }
    return out.str();
}

inline bool TableIsSound(const XmlDocument& doc)
{
    bool sound = false;
    TreeDump(doc, &sound);
    return sound;
}

// Visits every element with the navigation calls alone, in document order:
// (depth, current position).
template <typename Visit>
void WalkElements(XmlDocument& doc, Visit visit)
{
    // The walk starts from where the document stands, so a fresh document is needed to see all of
    // it.
    if (!doc.FindElement(nullptr))
        return;
    int depth = 0;
    visit(depth, doc.GetCurrentPosition());
    for (;;) {
        // Goes down first; if nothing is found there, LeaveElement steps back out and the search
        // goes on with the next sibling. For <r><a/><b/></r> the visits are r at 0, a at 1 and b
        // at 1.
        doc.EnterElement();
        if (doc.FindElement(nullptr)) {
            visit(++depth, doc.GetCurrentPosition());
            continue;
        }
        doc.LeaveElement();
        for (;;) {
            if (doc.FindElement(nullptr)) {
                visit(depth, doc.GetCurrentPosition());
                break;
            }
            // No more siblings at depth 0 means that the walk is finished; deeper down, it climbs
            // one level and looks for the parent's next sibling.
            if (depth == 0)
                return;
            doc.LeaveElement();
            --depth;
        }
    }
}

}  // namespace xmltest
