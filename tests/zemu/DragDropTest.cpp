/*
 * Drives the OLE drag and drop classes directly through their COM methods, with no real drag and
 * no mouse. Data objects are filled with handles made here, then handed to a drop target's
 * DragEnter, DragOver and Drop, or read back through GetData and the format enumerator. Much of
 * the checking is about ownership: who frees a medium, and what each reference count is after a
 * call. Data objects, drop sources and directly built enumerators start with a count of zero, so a
 * test calls AddRef right after new and the last Release ends the object. A drop target lives on
 * the stack and must see DragEnter before QueryDrop or Drop can accept anything.
 */
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "CDragSourceHelper.h"
#include "CEnumFormatEtc.h"
#include "CIDataObject.h"
#include "CIDropSource.h"
#include "CIDropTarget.h"

namespace {

// OLE is initialised per thread and each OleInitialize needs its OleUninitialize. The suite hooks
// do this once around all the tests, which run on the same thread.
class DragDropTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { OleInitialize(nullptr); }
    static void TearDownTestSuite() { OleUninitialize(); }
};

// The null target device and the index -1 mean no particular device and the whole of the data.
// When asking for data, tymed may combine several media, as TYMED_HGLOBAL | TYMED_ISTREAM does
// below.
FORMATETC Format(CLIPFORMAT cf, DWORD tymed, DWORD aspect = DVASPECT_CONTENT)
{
    FORMATETC f = {cf, nullptr, aspect, -1, tymed};
    return f;
}

HGLOBAL GlobalText(const char* text)
{
    // The terminating null is counted and copied too, because GlobalString reads up to it: "hello"
    // takes 6 bytes.
    size_t n = strlen(text) + 1;
    // A movable block has a handle rather than an address, so its memory is reached only between
    // GlobalLock and GlobalUnlock. The caller owns the handle until it passes it on.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    memcpy(GlobalLock(h), text, n);
    GlobalUnlock(h);
    return h;
}

std::string GlobalString(HGLOBAL h)
{
    // The text is copied while the block is locked; the pointer must not be used after the unlock.
    // The handle stays with the caller.
    std::string s(static_cast<const char*>(GlobalLock(h)));
    GlobalUnlock(h);
    return s;
}

// A dropped file list for one file.
HGLOBAL FileList(const wchar_t* file)
{
    // A file list ends with an empty name, so two nulls follow the last file. "C:\\a.txt" has 8
    // characters and needs 10: wcscpy writes the first null and GMEM_ZEROINIT has already supplied
    // the second.
    size_t chars = wcslen(file) + 2;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* df = static_cast<DROPFILES*>(GlobalLock(h));
    // pFiles is the offset in bytes from the start of the block to the names, which begin right
    // behind the structure. fWide marks them as wide characters.
    df->pFiles = sizeof(DROPFILES);
    df->fWide = TRUE;
    wcscpy(reinterpret_cast<wchar_t*>(df + 1), file);
    GlobalUnlock(h);
    return h;
}

// An object whose references can be counted from outside, as a medium's
// release object.
class CountedUnknown : public IUnknown
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Only counts and never deletes, since the tests keep this object on their stack and read refs
    // after others have let go.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    // The 1 stands for the test's own reference, so a count of 2 means that exactly one other
    // holder exists.
    ULONG refs = 1;
};

// Asks each COM object for IUnknown, its own interface and one it lacks.
template <class Interface>
void CheckQueryInterface(Interface* object, REFIID own)
{
    // AddRef returns the new count, so one less is the count on entry. The Release after it
    // restores that count; for an object made with new the caller must therefore hold a reference,
    // or this pair would end it.
    const ULONG before = object->AddRef() - 1;
    object->Release();
    void* p = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, &p), S_OK);
    EXPECT_EQ(p, static_cast<void*>(object));
    EXPECT_EQ(object->QueryInterface(own, &p), S_OK);
    EXPECT_EQ(p, static_cast<void*>(object));
    // A value that is neither null nor a real object, so that the null expected below can only
    // have been written by the refusing call.
    p = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(IID_IStream, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    // Two successful answers, two references.
    EXPECT_EQ(object->AddRef(), before + 3);
    object->Release();
    object->Release();
    object->Release();
}

// Records what Drop hands to OnDrop, so that a test can look at it afterwards. The medium is read
// inside the call, because Drop may release it as soon as OnDrop returns.
class TestDropTarget : public CIDropTarget
{
public:
    bool OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD* effect) override
    {
        ++drops;
        droppedFormat = format->cfFormat;
        effectSeen = *effect;
        if (medium.tymed == TYMED_HGLOBAL && format->cfFormat == CF_HDROP) {
            wchar_t file[MAX_PATH] = {};
            DragQueryFileW(static_cast<HDROP>(medium.hGlobal), 0, file, MAX_PATH);
            droppedFile = file;
        }
        // The answer tells Drop whether to release the medium: true leaves that to Drop, false
        // keeps the medium with the handler.
        return releaseMedium;
    }
    int drops = 0;
    CLIPFORMAT droppedFormat = 0;
    DWORD effectSeen = 0;
    std::wstring droppedFile;
    bool releaseMedium = true;
};

// The formats a window's drop target accepts, in its order.
void AcceptWindowFormats(CIDropTarget& target)
{
    // CF_TEXT is left out on purpose of this list, so an object made by TextData alone matches
    // nothing while one from FileData matches through its file list.
    FORMATETC formats[] = {Format(CF_BITMAP, TYMED_GDI), Format(CF_DIB, TYMED_HGLOBAL),
                           Format(CF_HDROP, TYMED_HGLOBAL), Format(CF_ENHMETAFILE, TYMED_ENHMF)};
    for (FORMATETC& f : formats)
        target.AddSuportedFormat(f);
}

// A data object holding text it owns, with one reference for the caller.
CIDataObject* TextData(const char* content)
{
    auto* data = new CIDataObject(nullptr);
    data->AddRef();
    FORMATETC text = Format(CF_TEXT, TYMED_HGLOBAL);
    STGMEDIUM medium = {TYMED_HGLOBAL, {nullptr}, nullptr};
    medium.hGlobal = GlobalText(content);
    // TRUE gives the handle to the data object, which is why it is not freed here.
    data->SetData(&text, &medium, TRUE);
    return data;
}

// A data object offering a file list (and text, which the window ignores).
CIDataObject* FileData(const wchar_t* file, IUnknown* release = nullptr)
{
    // The text is stored first and the file list second. The enumeration test relies on this
    // order.
    CIDataObject* data = TextData("text");
    FORMATETC drop = Format(CF_HDROP, TYMED_HGLOBAL);
    STGMEDIUM dropMedium = {TYMED_HGLOBAL, {nullptr}, release};
    dropMedium.hGlobal = FileList(file);
    // The stored medium needs a reference of its own, which is given back when the medium is
    // released. A CountedUnknown goes from 1 to 2 here.
    if (release)
        release->AddRef();
    data->SetData(&drop, &dropMedium, TRUE);
    return data;
}

TEST_F(DragDropTest, QueryInterfaceAnswersOwnInterfacesOnly)
{
    TestDropTarget target;
    CheckQueryInterface<IDropTarget>(&target, IID_IDropTarget);

    // Source and data object live on the heap and delete themselves, so each takes the test's
    // reference first and is not touched again after the Release that answers 0.
    auto* source = new CIDropSource;
    source->AddRef();
    CheckQueryInterface<IDropSource>(source, IID_IDropSource);
    EXPECT_EQ(source->Release(), 0u);

    auto* data = new CIDataObject(nullptr);
    data->AddRef();
    CheckQueryInterface<IDataObject>(data, IID_IDataObject);

    IEnumFORMATETC* enumerator = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &enumerator), S_OK);
    CheckQueryInterface<IEnumFORMATETC>(enumerator, IID_IEnumFORMATETC);
    // EnumFormatEtc hands out the enumerator with one reference for the caller, so no AddRef is
    // needed and a single Release ends it.
    EXPECT_EQ(enumerator->Release(), 0u);
    EXPECT_EQ(data->Release(), 0u);
}

TEST_F(DragDropTest, DropTargetIsNeverDeletedByItsCount)
{
    // It lives inside its owner (here on the stack): counting down to zero
    // and below must leave it alone.
    TestDropTarget target;
    EXPECT_EQ(target.AddRef(), 1u);
    EXPECT_EQ(target.Release(), 0u);
    // Releasing at zero answers 0 again, and the following AddRef gives 1: the count stops at zero
    // instead of wrapping round to a huge unsigned value.
    EXPECT_EQ(target.Release(), 0u);
    EXPECT_EQ(target.AddRef(), 1u);
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_FALSE(target.QueryDrop(0, &effect));  // still a working object
}

TEST_F(DragDropTest, DataObjectReleasesItsMediaWhenItGoes)
{
    CountedUnknown release;
    CIDataObject* data = FileData(L"C:\\a.txt", &release);
    EXPECT_EQ(release.refs, 2u);  // held by the stored medium
    // With a second reference the first Release only goes from 2 to 1, and the media must stay.
    // The last one ends the object and its media, which takes the release object from 2 back to 1.
    data->AddRef();
    EXPECT_EQ(data->Release(), 1u);
    EXPECT_EQ(release.refs, 2u);
    EXPECT_EQ(data->Release(), 0u);
    EXPECT_EQ(release.refs, 1u);
}

// One row of the table: the key state and the effects the source allows go in; the single effect
// written back and the return value of QueryDrop come out.
struct QueryDropCase
{
    DWORD keys;
    DWORD allowed;
    DWORD effect;
    bool answer;
};

TEST_F(DragDropTest, EffectFollowsTheKeysAndWhatTheSourceAllows)
{
    const DWORD all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    // Without a modifier the first allowed effect of copy, move and link is taken. Ctrl asks for
    // copy, Shift for move and both for link, and a modifier has no fallback: Shift with only copy
    // allowed gives none. A mouse button in the key state changes nothing.
    const QueryDropCase cases[] = {
        {0, all, DROPEFFECT_COPY, true},
        {0, DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_MOVE, true},
        {0, DROPEFFECT_LINK, DROPEFFECT_LINK, true},
        {0, DROPEFFECT_NONE, DROPEFFECT_NONE, false},
        {MK_CONTROL, all, DROPEFFECT_COPY, true},
        {MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_NONE, false},
        {MK_SHIFT, all, DROPEFFECT_MOVE, true},
        {MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_NONE, false},
        {MK_CONTROL | MK_SHIFT, all, DROPEFFECT_LINK, true},
        {MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_NONE, false},
        {MK_LBUTTON, DROPEFFECT_MOVE, DROPEFFECT_MOVE, true},
    };
    TestDropTarget target;
    AcceptWindowFormats(target);
    CIDataObject* data = FileData(L"C:\\a.txt");
    DWORD effect = all;
    // DragEnter has to come first. It finds the accepted format, without which QueryDrop refuses
    // every drop.
    ASSERT_EQ(target.DragEnter(data, 0, POINTL{0, 0}, &effect), S_OK);
    for (const QueryDropCase& c : cases) {
        // The effect is both input and output, so it is filled anew before each call. Otherwise
        // DragOver would start from the single effect QueryDrop left behind.
        DWORD e = c.allowed;
        EXPECT_EQ(target.QueryDrop(c.keys, &e), c.answer) << c.keys << " " << c.allowed;
        EXPECT_EQ(e, c.effect) << c.keys << " " << c.allowed;
        e = c.allowed;
        // DragOver answers S_OK even where QueryDrop says false; the refusal shows only in the
        // effect.
        EXPECT_EQ(target.DragOver(c.keys, POINTL{5, 5}, &e), S_OK);
        EXPECT_EQ(e, c.effect) << "DragOver " << c.keys << " " << c.allowed;
    }
    data->Release();
}

TEST_F(DragDropTest, DragEnterChoosesTheFirstAcceptedFormatOffered)
{
    TestDropTarget target;
    AcceptWindowFormats(target);
    CIDataObject* data = FileData(L"C:\\dropped\\picture.bmp");
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target.DragEnter(data, 0, POINTL{10, 10}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));

    // DragEnter has narrowed the effect to copy, so the source's full offer is set again. Drop
    // must choose for itself: OnDrop sees copy, picked from copy and move.
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target.Drop(data, 0, POINTL{10, 10}, &effect), S_OK);
    EXPECT_EQ(target.drops, 1);
    EXPECT_EQ(target.droppedFormat, CF_HDROP);
    EXPECT_EQ(target.effectSeen, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(target.droppedFile, L"C:\\dropped\\picture.bmp");
    // The dragging program always learns that nothing was moved or copied.
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    data->Release();
}

TEST_F(DragDropTest, DataWithoutAnAcceptedFormatIsRefused)
{
    TestDropTarget target;
    AcceptWindowFormats(target);
    CIDataObject* data = TextData("only text");

    DWORD effect = DROPEFFECT_COPY;
    // A refusal is not an error in COM terms: the call succeeds and the effect becomes none. Drop
    // likewise answers S_OK without calling OnDrop.
    EXPECT_EQ(target.DragEnter(data, 0, POINTL{0, 0}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target.Drop(data, 0, POINTL{0, 0}, &effect), S_OK);
    EXPECT_EQ(target.drops, 0);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    data->Release();
}

TEST_F(DragDropTest, DropReleasesTheMediumOnlyWhenOnDropSaysSo)
{
    for (bool release : {true, false}) {
        SCOPED_TRACE(release);
        CountedUnknown owner;
        TestDropTarget target;
        target.releaseMedium = release;
        AcceptWindowFormats(target);
        CIDataObject* data = FileData(L"C:\\x.bmp", &owner);
        // The count is 2 here, for the test and the stored medium. Drop fetches a copy that adds
        // one more: it ends at 2 when OnDrop returns true and stays at 3 when it returns false.
        const ULONG held = owner.refs;
        DWORD effect = DROPEFFECT_COPY;
        target.DragEnter(data, 0, POINTL{0, 0}, &effect);
        effect = DROPEFFECT_COPY;
        target.Drop(data, 0, POINTL{0, 0}, &effect);
        // Had OnDrop not been called, the count would be unchanged and the true case would pass
        // without testing anything.
        ASSERT_EQ(target.drops, 1);
        // The fetched copy shares the release object; releasing the copy
        // gives its reference back.
        EXPECT_EQ(owner.refs, release ? held : held + 1);
        // The data object still refers to owner, a local of this loop body, so it must go before
        // the body ends.
        data->Release();
    }
}

TEST_F(DragDropTest, DragLeaveForgetsTheDrag)
{
    TestDropTarget target;
    AcceptWindowFormats(target);
    CIDataObject* data = FileData(L"C:\\a.txt");
    DWORD effect = DROPEFFECT_COPY;
    target.DragEnter(data, 0, POINTL{0, 0}, &effect);
    EXPECT_EQ(target.DragLeave(), S_OK);
    effect = DROPEFFECT_COPY;
    EXPECT_FALSE(target.QueryDrop(0, &effect));
    // The data still offers an accepted file list, yet nothing is dropped: Drop depends on what
    // DragEnter remembered, not on the data object alone.
    EXPECT_EQ(target.Drop(data, 0, POINTL{0, 0}, &effect), S_OK);
    EXPECT_EQ(target.drops, 0);
    data->Release();
}

TEST_F(DragDropTest, DropTargetRejectsNullData)
{
    TestDropTarget target;
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(target.DragEnter(nullptr, 0, POINTL{0, 0}, &effect), E_INVALIDARG);
    EXPECT_EQ(target.Drop(nullptr, 0, POINTL{0, 0}, &effect), E_INVALIDARG);
}

TEST_F(DragDropTest, DropSourceContinuesWhileAButtonIsHeld)
{
    // Escape wins over the buttons. Otherwise either the left or the right button keeps the drag
    // going, while Ctrl or Shift alone do not count as held and lead to the drop.
    struct
    {
        BOOL escape;
        DWORD keys;
        HRESULT answer;
        bool dropped;
    } cases[] = {
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL, false},
        {TRUE, 0, DRAGDROP_S_CANCEL, false},
        {FALSE, MK_LBUTTON, S_OK, false},
        {FALSE, MK_RBUTTON | MK_SHIFT, S_OK, false},
        {FALSE, MK_CONTROL, DRAGDROP_S_DROP, true},
        {FALSE, 0, DRAGDROP_S_DROP, true},
    };
    for (const auto& c : cases) {
        // Each row gets a new source, so an m_bDropped set by one row cannot show up in the next.
        auto* source = new CIDropSource;
        source->AddRef();
        EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.answer) << c.escape << " " << c.keys;
        EXPECT_EQ(source->m_bDropped, c.dropped) << c.escape << " " << c.keys;
        EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
        source->Release();
    }
}

TEST_F(DragDropTest, DataObjectHandsOutDuplicates)
{
    auto* data = new CIDataObject(nullptr);
    data->AddRef();
    FORMATETC text = Format(CF_TEXT, TYMED_HGLOBAL);
    STGMEDIUM medium = {TYMED_HGLOBAL, {nullptr}, nullptr};
    medium.hGlobal = GlobalText("hello");
    // Without fRelease the object keeps its own copy; the caller's may go.
    ASSERT_EQ(data->SetData(&text, &medium, FALSE), S_OK);
    // Freeing the handle before GetData makes sure the text read below comes from the object's own
    // copy.
    GlobalFree(medium.hGlobal);

    STGMEDIUM out = {};
    // It is enough that one of the requested media matches. The answer names the single medium
    // really delivered, not the mask asked for.
    FORMATETC ask = Format(CF_TEXT, TYMED_HGLOBAL | TYMED_ISTREAM);
    ASSERT_EQ(data->GetData(&ask, &out), S_OK);
    EXPECT_EQ(out.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(GlobalString(out.hGlobal), "hello");
    // The first result is still unreleased, so two equal handles would mean that both callers had
    // been given the same block.
    STGMEDIUM again = {};
    ASSERT_EQ(data->GetData(&ask, &again), S_OK);
    EXPECT_NE(again.hGlobal, out.hGlobal);
    ReleaseStgMedium(&out);
    ReleaseStgMedium(&again);

    // Each of these differs from the stored format in one field only. GetData gives the same error
    // for all three, whereas QueryGetData tells them apart.
    FORMATETC wrongAspect = Format(CF_TEXT, TYMED_HGLOBAL, DVASPECT_ICON);
    FORMATETC wrongType = Format(CF_TEXT, TYMED_ISTREAM);
    FORMATETC wrongFormat = Format(CF_BITMAP, TYMED_HGLOBAL);
    EXPECT_EQ(data->GetData(&wrongAspect, &out), DV_E_FORMATETC);
    EXPECT_EQ(data->GetData(&wrongType, &out), DV_E_FORMATETC);
    EXPECT_EQ(data->GetData(&wrongFormat, &out), DV_E_FORMATETC);
    EXPECT_EQ(data->GetData(nullptr, &out), E_INVALIDARG);
    EXPECT_EQ(data->GetData(&ask, nullptr), E_INVALIDARG);
    data->Release();
}

TEST_F(DragDropTest, DataObjectDuplicatesBitmapsFilesAndStreams)
{
    auto* data = new CIDataObject(nullptr);
    data->AddRef();

    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 6, 4);
    DeleteDC(screen);
    FORMATETC bmpFormat = Format(CF_BITMAP, TYMED_GDI);
    STGMEDIUM bmpMedium = {TYMED_GDI, {nullptr}, nullptr};
    bmpMedium.hBitmap = bitmap;
    ASSERT_EQ(data->SetData(&bmpFormat, &bmpMedium, FALSE), S_OK);
    // As with the text, the caller's bitmap goes at once; the 6 by 4 bitmap read back later must
    // be a duplicate.
    DeleteObject(bitmap);

    FORMATETC fileFormat = Format(CF_TEXT, TYMED_FILE);
    STGMEDIUM fileMedium = {TYMED_FILE, {nullptr}, nullptr};
    wchar_t name[] = L"C:\\temp\\data.bin";
    fileMedium.lpszFileName = name;
    ASSERT_EQ(data->SetData(&fileFormat, &fileMedium, FALSE), S_OK);

    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    FORMATETC streamFormat = Format(CF_DIB, TYMED_ISTREAM);
    STGMEDIUM streamMedium = {TYMED_ISTREAM, {nullptr}, nullptr};
    streamMedium.pstm = stream;
    ASSERT_EQ(data->SetData(&streamFormat, &streamMedium, FALSE), S_OK);
    EXPECT_EQ(stream->AddRef(), 3u);  // ours, the stored medium's and this one
    stream->Release();

    STGMEDIUM out = {};
    ASSERT_EQ(data->GetData(&bmpFormat, &out), S_OK);
    BITMAP bm = {};
    ASSERT_NE(GetObjectW(out.hBitmap, sizeof(bm), &bm), 0);
    EXPECT_EQ(bm.bmWidth, 6);
    EXPECT_EQ(bm.bmHeight, 4);
    ReleaseStgMedium(&out);

    ASSERT_EQ(data->GetData(&fileFormat, &out), S_OK);
    // A different address with the same characters: the name is copied, so ReleaseStgMedium can
    // free it without touching the local array.
    EXPECT_NE(out.lpszFileName, name);
    EXPECT_STREQ(out.lpszFileName, name);
    ReleaseStgMedium(&out);

    ASSERT_EQ(data->GetData(&streamFormat, &out), S_OK);
    // A stream is shared rather than duplicated. ReleaseStgMedium calls Release on it, so GetData
    // must have added a reference, or the final count would not come out at 0.
    EXPECT_EQ(out.pstm, stream);
    ReleaseStgMedium(&out);

    data->Release();
    EXPECT_EQ(stream->Release(), 0u);  // the data object gave its reference back
}

TEST_F(DragDropTest, QueryGetDataAnswers)
{
    auto* data = new CIDataObject(nullptr);
    data->AddRef();
    FORMATETC text = Format(CF_TEXT, TYMED_HGLOBAL);
    EXPECT_EQ(data->QueryGetData(nullptr), E_INVALIDARG);
    EXPECT_EQ(data->QueryGetData(&text), DV_E_TYMED);  // nothing stored

    FORMATETC stored[] = {Format(CF_TEXT, TYMED_HGLOBAL), Format(CF_ENHMETAFILE, TYMED_ENHMF)};
    for (FORMATETC& f : stored) {
        STGMEDIUM m = {f.tymed, {nullptr}, nullptr};
        // Closing a metafile right after creating it gives a valid, empty one, which is enough
        // because only its format is asked about.
        if (f.tymed == TYMED_ENHMF)
            m.hEnhMetaFile = CloseEnhMetaFile(CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr));
        else
            m.hGlobal = GlobalText("x");
        data->SetData(&f, &m, TRUE);
    }
    // A match may be any stored format, but a miss is judged against the metafile stored last. The
    // aspect is compared first, then the medium, then the clipboard format: text as a thumbnail
    // differs from the metafile in all three and answers DV_E_DVASPECT, while text as a stream
    // answers DV_E_TYMED.
    struct
    {
        FORMATETC ask;
        HRESULT answer;
    } cases[] = {
        {Format(CF_TEXT, TYMED_HGLOBAL), S_OK},
        {Format(CF_TEXT, TYMED_HGLOBAL | TYMED_ISTREAM), S_OK},
        {Format(CF_ENHMETAFILE, TYMED_ENHMF), S_OK},
        {Format(CF_TEXT, TYMED_HGLOBAL, DVASPECT_THUMBNAIL), DV_E_DVASPECT},
        // The last stored format decides a miss: its medium type differs...
        {Format(CF_DIB, TYMED_HGLOBAL), DV_E_TYMED},
        // ...or it is shared and the clipboard format is not.
        {Format(CF_DIB, TYMED_ENHMF), DV_E_CLIPFORMAT},
        {Format(CF_TEXT, TYMED_ISTREAM), DV_E_TYMED},
    };
    for (auto& c : cases)
        EXPECT_EQ(data->QueryGetData(&c.ask), c.answer) << c.ask.cfFormat << " " << c.ask.tymed;
    data->Release();
}

TEST_F(DragDropTest, DataObjectFixedAnswers)
{
    auto* data = new CIDataObject(nullptr);
    data->AddRef();
    FORMATETC f = Format(CF_TEXT, TYMED_HGLOBAL);
    FORMATETC out = {};
    STGMEDIUM m = {};
    EXPECT_EQ(data->GetDataHere(&f, &m), E_NOTIMPL);
    EXPECT_EQ(data->GetCanonicalFormatEtc(&f, nullptr), E_INVALIDARG);
    EXPECT_EQ(data->GetCanonicalFormatEtc(&f, &out), DATA_S_SAMEFORMATETC);
    EXPECT_EQ(out.ptd, nullptr);
    DWORD connection = 0;
    EXPECT_EQ(data->DAdvise(&f, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(data->DUnadvise(0), E_NOTIMPL);
    IEnumSTATDATA* advise = nullptr;
    EXPECT_EQ(data->EnumDAdvise(&advise), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(data->SetData(nullptr, &m, TRUE), E_INVALIDARG);
    EXPECT_EQ(data->SetData(&f, nullptr, TRUE), E_INVALIDARG);
    IEnumFORMATETC* e = nullptr;
    // A missing place for the enumerator is E_POINTER, unlike the E_INVALIDARG for null arguments
    // elsewhere in this class. Only the GET direction can be enumerated.
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, nullptr), E_POINTER);
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &e), E_NOTIMPL);
    data->Release();
}

TEST_F(DragDropTest, DataObjectEnumeratesItsFormatsInOrder)
{
    CIDataObject* data = FileData(L"C:\\a.txt");
    IEnumFORMATETC* e = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &e), S_OK);
    FORMATETC got[3] = {};
    // Starts at a value Next cannot report for this object, so the 2 must have been written by the
    // call. Asking for 3 with 2 stored is S_FALSE although both are delivered.
    ULONG fetched = 9;
    EXPECT_EQ(e->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].cfFormat, CF_TEXT);
    EXPECT_EQ(got[1].cfFormat, CF_HDROP);
    e->Release();
    data->Release();
}

std::vector<FORMATETC> ThreeFormats()
{
    // The three clipboard formats differ, so cfFormat alone tells which position a record came
    // from.
    return {Format(CF_TEXT, TYMED_HGLOBAL), Format(CF_BITMAP, TYMED_GDI), Format(CF_HDROP, TYMED_HGLOBAL)};
}

TEST_F(DragDropTest, EnumeratorNext)
{
    auto* e = new CEnumFormatEtc(ThreeFormats());
    e->AddRef();
    FORMATETC got[4] = {};
    ULONG fetched = 7;
    // None of these three refused calls may move the position, which the next successful call
    // shows by still delivering CF_TEXT.
    EXPECT_EQ(e->Next(0, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(e->Next(1, nullptr, &fetched), S_FALSE);
    EXPECT_EQ(e->Next(2, got, nullptr), S_FALSE);  // no count pointer for more than one

    // The count pointer may be null only when exactly one record is asked for, since S_OK or
    // S_FALSE then says it all.
    EXPECT_EQ(e->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0].cfFormat, CF_TEXT);
    // Asked for 3 with 2 left: both copied, 2 reported, S_FALSE.
    EXPECT_EQ(e->Next(3, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].cfFormat, CF_BITMAP);
    EXPECT_EQ(got[1].cfFormat, CF_HDROP);
    EXPECT_EQ(e->Next(1, got, &fetched), S_FALSE);  // at the end
    EXPECT_EQ(fetched, 0u);

    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Next(3, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(e->Release(), 0u);
}

TEST_F(DragDropTest, EnumeratorSkip)
{
    auto* e = new CEnumFormatEtc(ThreeFormats());
    e->AddRef();
    FORMATETC got = {};
    // Skipping exactly the number left succeeds and reaches the end.
    EXPECT_EQ(e->Skip(3), S_OK);
    EXPECT_EQ(e->Next(1, &got, nullptr), S_FALSE);
    e->Reset();
    EXPECT_EQ(e->Skip(1), S_OK);
    EXPECT_EQ(e->Skip(0), S_OK);
    // More than are left: S_FALSE without moving.
    EXPECT_EQ(e->Skip(3), S_FALSE);
    // Skip(1) led to position 1 and Skip(0) stayed there. With 2 left, Skip(3) was refused, so the
    // record at position 1 is still next; had it gone to the end, this call would fail.
    EXPECT_EQ(e->Next(1, &got, nullptr), S_OK);
    EXPECT_EQ(got.cfFormat, CF_BITMAP);
    e->Release();
}

TEST_F(DragDropTest, EnumeratorCloneKeepsThePositionAndIsIndependent)
{
    std::vector<FORMATETC> formats = ThreeFormats();
    // Uses the constructor that takes pointers to the formats; the other enumerator tests pass the
    // records themselves.
    std::vector<FORMATETC*> pointers = {&formats[0], &formats[1], &formats[2]};
    auto* e = new CEnumFormatEtc(pointers);
    e->AddRef();
    EXPECT_EQ(e->Clone(nullptr), E_POINTER);
    // Moves off the start, so that a clone beginning at position 0 would be noticed: it would
    // deliver CF_TEXT instead of CF_BITMAP.
    e->Skip(1);
    IEnumFORMATETC* clone = nullptr;
    ASSERT_EQ(e->Clone(&clone), S_OK);
    FORMATETC got = {};
    EXPECT_EQ(clone->Next(1, &got, nullptr), S_OK);
    EXPECT_EQ(got.cfFormat, CF_BITMAP);
    EXPECT_EQ(clone->Next(1, &got, nullptr), S_OK);
    EXPECT_EQ(got.cfFormat, CF_HDROP);
    EXPECT_EQ(e->Next(1, &got, nullptr), S_OK);  // the original did not move
    EXPECT_EQ(got.cfFormat, CF_BITMAP);
    EXPECT_EQ(clone->Release(), 0u);
    EXPECT_EQ(e->Release(), 0u);
}

TEST_F(DragDropTest, EnumeratorHandsOutItsOwnTargetDevices)
{
    // A format with a target device: each record handed out carries a copy
    // that the caller frees, as COM asks.
    auto* device = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(sizeof(DVTARGETDEVICE)));
    memset(device, 0, sizeof(DVTARGETDEVICE));
    device->tdSize = sizeof(DVTARGETDEVICE);
    FORMATETC f = {CF_TEXT, device, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    auto* e = new CEnumFormatEtc(std::vector<FORMATETC>{f});
    e->AddRef();
    // The enumerator must have made its own copy when it was built, because the caller's device is
    // gone before the first Next.
    CoTaskMemFree(device);
    FORMATETC got = {};
    ASSERT_EQ(e->Next(1, &got, nullptr), S_OK);
    ASSERT_NE(got.ptd, nullptr);
    EXPECT_EQ(got.ptd->tdSize, sizeof(DVTARGETDEVICE));
    CoTaskMemFree(got.ptd);
    e->Release();
}

TEST_F(DragDropTest, DragSourceHelperAnswersWithoutAServiceOrABitmap)
{
    IDragSourceHelper* shell = nullptr;
    const CLSID dragDropHelper = {0x4657278A, 0x411B, 0x11D2, {0x83, 0x9A, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xD0}};
    // Finds out whether this system offers the shell's helper, since the answers expected below
    // depend on it. The probe's reference is given back at once.
    const bool available = SUCCEEDED(CoCreateInstance(dragDropHelper, nullptr, CLSCTX_INPROC_SERVER,
                                                      IID_IDragSourceHelper, reinterpret_cast<void**>(&shell)));
    if (shell)
        shell->Release();
    CDragSourceHelper helper;
    CIDataObject* data = FileData(L"C:\\a.txt");
    POINT pt = {4, 4};
    RECT rc = {0, 0, 8, 8};
    // Without the shell's service nothing is asked of it; with it, a missing
    // bitmap is refused before the service is asked.
    EXPECT_EQ(helper.InitializeFromBitmap(nullptr, pt, rc, data), available ? E_INVALIDARG : E_FAIL);
    // With the service present no answer is expected for a null window, so this is checked only
    // without it.
    if (!available)
        EXPECT_EQ(helper.InitializeFromWindow(nullptr, pt, data), E_FAIL);
    data->Release();
}

// InitializeFromBitmap takes the bitmap over in either case, so the test never deletes it. After a
// failure GetObjectType answers 0 because the handle no longer names an object; after a success
// the handle is left alone.
TEST_F(DragDropTest, ADragImageIsGivenUpWhetherTheServiceTakesItOrNot)
{
    CDragSourceHelper helper;
    CIDataObject* data = FileData(L"C:\\a.txt");
    POINT pt = {4, 4};
    RECT rc = {0, 0, 8, 8};
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    DeleteDC(dc);
    // Taken, the service owns it; refused (or no service), it is gone.
    if (FAILED(helper.InitializeFromBitmap(bitmap, pt, rc, data)))
        EXPECT_EQ(GetObjectType(bitmap), 0u);
    data->Release();
}

} // namespace
