#pragma once

// A list of icon strips loaded from files (each a row of equal frames) that
// list controls draw in front of their items. The list owns its entries; list
// controls hold a plain pointer to it.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MCriticalSection.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

struct _M_IAMGELIST
{
    Gdiplus::Image* pImage;  // owned; null when the file did not load
    int nFrameWidth;         // image width / frame count; 0 when not loaded
    int nHeight;             // 0 when not loaded
    int nID;                 // the caller's identifier
    int nFrameCount;         // at least 1
    CString strPath;
};

// Lookups and changes take the list's lock. Drawing takes it only to fetch
// the entry, so entries must not be deleted while a control draws.
class ZEMU_API MImageList
{
public:
    MImageList();
    ~MImageList();

    int AddImage(const wchar_t* path, int id, int frameCount);
    // index -1 appends; otherwise inserts before an existing entry. Answers
    // the entry's index, or -1 for a null path or an index outside -1..last.
    // The entry is added even when the file does not load.
    int InsertImage(int index, const wchar_t* path, int id, int frameCount);

    // Draws the first (or the given) frame scaled into the rectangle; a frame
    // at or past the count draws the last one.
    void DrawItemIcon(Gdiplus::Graphics* graphics, CRect rect, int index);
    void DrawItemIcon(Gdiplus::Graphics* graphics, CRect rect, int index, int frame);

    int SetDrawImgSize(int width, int height);
    CSize GetIconSize();

    _M_IAMGELIST* GetItemImageData(int index);
    _M_IAMGELIST* GetImageDataByID(int id);
    // Empty for an index out of range or an id that no entry has.
    CString GetImagePath(int index);
    CString GetImagePathByID(int id);
    int GetImageCount();
    int DelAllImages();

private:
    MImageList(const MImageList&) = delete;
    MImageList& operator=(const MImageList&) = delete;

    std::vector<_M_IAMGELIST*> m_images;
    MCriticalSection m_lock;
    int m_nDrawWidth = 0;
    int m_nDrawHeight = 0;
};
