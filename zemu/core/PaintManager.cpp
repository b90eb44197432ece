// PaintManager: binding to a window, teardown, the root control lists, the
// background and the invalidation of repaint requests.

#include "PaintManager.h"

#include <algorithm>

#include "BackBuffer.h"
#include "GdiHandles.h"
#include "MControl.h"
#include "MControlFont.h"
#include "MLockGuard.h"
#include "MRender.h"
#include "MWindow.h"
#include "Manager.h"

PaintManager::PaintManager()
    : m_pDialog(nullptr), m_bInit(FALSE), m_hWnd(nullptr), m_hPaintDC(nullptr), m_dwUIThread(GetCurrentThreadId()),
      m_clrBack(0x050505), m_clrBorder(0x575757), m_nMaxWidth(0), m_nMaxHeight(0), m_nMinWidth(0),
      m_nMinHeight(0), m_ptLastDrag{0, 0}, m_bDragArmed(FALSE), m_hDragBitmap(nullptr), m_bLayered(FALSE),
      m_pBkImage(nullptr), m_nBkWidth(0), m_nBkHeight(0), m_nStatusAlpha(0), m_nProgressShown(0),
      m_nProgressTarget(0), m_strStatusFont(L"Open Sans Semibold"), m_nMTimerID(0), m_nMTimerPeriod(0),
      m_bMTimerRunning(FALSE), m_nTimerCounter(4096),
      m_bTracking(FALSE), m_bLeftPressed(FALSE), m_bCaptured(FALSE), m_bWndDrag(TRUE), m_nScrollVID(0),
      m_nScrollHID(0), m_clrDefaultEnabled(0x808080), m_pHover(nullptr), m_pFocus(nullptr),
      m_nTooltipOwner(0), m_hTooltip(nullptr), m_pAirBladder(nullptr), m_nAirBladderOwner(0),
      m_nBackMode(0), m_nBackValue(4), m_bDropRegistered(FALSE), m_bInPosChanged(FALSE), m_bCaretPhase(FALSE),
      m_bCaretShown(FALSE), m_pCaretOwner(nullptr), m_pCaretControl(nullptr), m_nRouting(0),
      m_pBack(std::make_unique<BackBuffer>()), m_hShownCursor(nullptr), m_hWantedCursor(nullptr),
      m_bRoutingMove(FALSE), m_nLookVersion(0), m_dLastPaintWork(0),
      m_bShowWhole(TRUE)
{
}

PaintManager::~PaintManager()
{
    // The tick reads this object's members: stop it here, before they go.
    QovTimer::KillTimer();
    // The tooltip may already have gone with its owner window, hence the test before it is
    // destroyed.
    if (m_hTooltip && ::IsWindow(m_hTooltip)) ::DestroyWindow(m_hTooltip);
    m_hTooltip = nullptr;
    if (m_pAirBladder) {
        m_pAirBladder->DestroyWindow();
        delete m_pAirBladder;
        m_pAirBladder = nullptr;
    }
    SetDragBitmap(nullptr);
    // Does nothing if Init never ran or the window's destruction has already led here, so the
    // steps after it must cope with both cases.
    DestroyData();
    // Controls of a never-bound manager still belong to it.
    ClearAllControls();
    // Forces the count to zero so that LeaveRouting deletes the retired controls even if a message
    // is still being routed.
    m_nRouting = 0;
    LeaveRouting();
    ClearImgResInfo();
    ClearTempFont();
    // Null after DestroyData; still set if an image was loaded without a window being bound.
    delete m_pBkImage;
}

bool PaintManager::IsLive() const { return m_hWnd && ::IsWindow(m_hWnd); }

// The thread of the bound window, or the one that made the paint manager.
bool PaintManager::OnUIThread() const { return GetCurrentThreadId() == m_dwUIThread; }

// ---- binding and teardown ----

void PaintManager::Init(HWND hwnd, MWindow* dialog)
{
    if (!hwnd || !::IsWindow(hwnd)) return;
    // A repeated call with the same window keeps its DC. For another window the old DC goes back
    // first, while m_hWnd still names the window it came from.
    if (hwnd != m_hWnd) {
        if (m_hPaintDC && m_hWnd) ReleaseDC(m_hWnd, m_hPaintDC);
        m_hWnd = hwnd;
        m_hPaintDC = GetDC(hwnd);
    }
    // Replaces the thread recorded by the constructor. From here on OnUIThread, and with it
    // deferred updates and retiring, follow the window's thread.
    m_dwUIThread = GetWindowThreadProcessId(hwnd, nullptr);
    m_pDialog = dialog;
    InitDragDrop();
    SetTargetWnd(hwnd);

    static const struct {
        const wchar_t* file;
        const wchar_t* family;
    } fonts[] = {
        {L"OpenSans-Regular.ttf", L"Open Sans"},
        {L"OpenSans-Light.ttf", L"Open Sans Light"},
        {L"OpenSans-Semibold.ttf", L"Open Sans Semibold"},
        {L"OpenSans-ExtraBold.ttf", L"Open Sans Extrabold"},
    };
    const CString folder = GetModuleDirectory() + L"font\\";
    for (const auto& font : fonts) {
        const CString path = folder + font.file;
        // A font file that is not there is skipped, and its family is simply not added.
        if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) AddTempFont(font.family, path);
    }

    // From now on DestroyData has work to do and updates from other threads are queued.
    m_bInit = TRUE;
    m_nScrollVID = 102;
    m_nScrollHID = 101;
    AddGDITempFont(106);
}

void PaintManager::DestroyData()
{
    // Makes a second call harmless, for example the one from the destructor after the window was
    // destroyed.
    if (!m_bInit) return;
    delete m_pBkImage;
    m_pBkImage = nullptr;
    m_nBkWidth = m_nBkHeight = 0;
    // Releasing the DC and revoking the drop target both need the window handle, so they come
    // before m_hWnd is cleared.
    if (m_hPaintDC) ReleaseDC(m_hWnd, m_hPaintDC);
    m_hPaintDC = nullptr;
    m_pBack->Release();
    if (m_bDropRegistered) {
        RevokeDragDrop(m_hWnd);
        m_bDropRegistered = FALSE;
    }
    // No tick may run on a control from here on; this waits for one in flight.
    KillMTimer();
    m_nMTimerID = 0;
    ClearTimers();
    {
        MLockGuard lock(m_csPending);
        m_pending.clear();
    }
    // Cleared before the controls are deleted, so no pointer outlives its control and
    // DetachControl finds no hover, capture or caret to unwind.
    m_pHover = nullptr;
    m_pFocus = nullptr;
    m_pCaretOwner = nullptr;
    m_pCaretControl = nullptr;
    m_bCaretShown = m_bCaretPhase = FALSE;
    m_bTracking = m_bLeftPressed = m_bCaptured = m_bDragArmed = FALSE;
    m_hShownCursor = nullptr;
    ClearAreaControls();
    ClearControls();
    {
        MLockGuard lock(m_csMTimer);
        m_mtimerControls.clear();
    }
    ClearImgResInfo();
    ClearTempFont();
    // Owned windows went with the window.
    if (m_hTooltip && !::IsWindow(m_hTooltip)) m_hTooltip = nullptr;
    m_nTooltipOwner = 0;
    // The handle may soon name another window: nothing may act on it.
    m_hWnd = nullptr;
    SetTargetWnd(nullptr);
    m_bInit = FALSE;
}

void PaintManager::OnDestroyMessage(HWND hwnd)
{
    // Messages about other windows, such as children, must not tear this one down.
    if (hwnd && hwnd == m_hWnd) DestroyData();
}

// ---- window access ----

void PaintManager::GetClientRect(CRect& rect)
{
    if (IsLive())
        ::GetClientRect(m_hWnd, &rect);
    else
        rect.SetRectEmpty();
}

void PaintManager::GetWindowRect(CRect& rect)
{
    if (IsLive())
        ::GetWindowRect(m_hWnd, &rect);
    else
        rect.SetRectEmpty();
}

void PaintManager::GetClientSize(int& width, int& height)
{
    CRect rect;
    GetClientRect(rect);
    // Without a window the rect is empty, so both sizes come out as 0.
    width = rect.Width();
    height = rect.Height();
}

LRESULT PaintManager::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return IsLive() ? ::SendMessageW(m_hWnd, msg, wParam, lParam) : 0;
}

LRESULT PaintManager::PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return IsLive() ? ::SendMessageW(m_hWnd, msg, wParam, lParam) : 0;
}

// ---- root control lists ----

bool PaintManager::IsRoot(const MControl* control) { return MControl::Contains(m_controls, m_csControl, control); }

MControl* PaintManager::GetControl(UINT id)
{
    // Root controls win over area controls when both hold the same id.
    if (MControl* found = MControl::FindById(m_controls, id)) return found;
    return MControl::FindById(m_areas, id);
}

// Hands the controls to Retire, so some may live on until routing ends. The callers pass a list
// that is already out of the manager's own lists.
void PaintManager::DeleteControls(std::vector<MControl*>& list, PaintManager* manager)
{
    for (MControl* c : list)
        if (c) manager->Retire(c);
    list.clear();
}

void PaintManager::Retire(MControl* control)
{
    if (!control) return;
    // The manager forgets the control and its subtree at once, even if the object itself is
    // deleted later.
    DetachControl(control, true);
    // While a message is routed on this thread, the control may be the one whose handler is
    // running, so it is parked until LeaveRouting.
    if (m_nRouting > 0 && OnUIThread())
        m_retired.push_back(control);
    else
        delete control;
}

// Calls nest. A true result must be matched by one LeaveRouting; after false, on another thread,
// there is nothing to undo.
bool PaintManager::EnterRouting()
{
    if (!OnUIThread()) return false;
    ++m_nRouting;
    return true;
}

void PaintManager::LeaveRouting()
{
    // The outermost call frees the retired controls: from 2 the count drops to 1 and returns, from
    // 1 it drops to 0 and goes on. A count already at 0 goes on as well, which the destructor
    // uses.
    if (m_nRouting > 0 && --m_nRouting > 0) return;
    // Deleting a control retires its children, which go at once now.
    while (!m_retired.empty()) {
        // Swapped out, so a destructor that adds to m_retired does not change the vector being
        // walked; the outer loop picks up the addition.
        std::vector<MControl*> retired;
        retired.swap(m_retired);
        for (MControl* c : retired) delete c;
    }
}

// The lists are emptied under their locks and the controls deleted after: a
// control's teardown waits for a multimedia tick in flight, and that tick may
// be waiting for one of these locks.
void PaintManager::RemoveControl(MControl* control)
{
    std::vector<MControl*> removed;
    {
        MLockGuard lock(m_csControl);
        auto it = std::find(m_controls.begin(), m_controls.end(), control);
        // Just root controls are looked up; an area control, a nested child or an unknown pointer
        // is left alone.
        if (it == m_controls.end()) return;
        removed.push_back(*it);
        m_controls.erase(it);
    }
    DeleteControls(removed, this);
}

void PaintManager::ClearList(std::vector<MControl*>& list, MCriticalSection& lock)
{
    std::vector<MControl*> removed;
    {
        MLockGuard guard(lock);
        // Other threads see an empty list as soon as the lock is released, before the first
        // control is deleted.
        removed.swap(list);
    }
    DeleteControls(removed, this);
}

void PaintManager::ClearAreaControls() { ClearList(m_areas, m_csArea); }

void PaintManager::ClearControls() { ClearList(m_controls, m_csControl); }

void PaintManager::ClearAllControls()
{
    ClearAreaControls();
    ClearControls();
}

// Drops the references held in the tick list, the pending updates, the timers and the hover, focus
// and caret pointers. The control is not deleted or taken out of the root lists here.
void PaintManager::DetachControl(MControl* control, bool subtree)
{
    if (!control) return;
    // The doomed controls; the lists change only on the UI thread, which is
    // this one, so they are read without their locks.
    std::vector<MControl*> doomed{control};
    if (subtree) {
        // The vector grows while it is walked, so children of children are reached too. An index
        // is used because push_back may move the storage and break iterators.
        for (size_t i = 0; i < doomed.size(); ++i) {
            MControl* c = doomed[i];
            for (MControl* a : c->m_areas)
                if (a) doomed.push_back(a);
            for (MControl* k : c->m_controls)
                if (k) doomed.push_back(k);
        }
    }
    auto isDoomed = [&](const MControl* c) { return std::find(doomed.begin(), doomed.end(), c) != doomed.end(); };

    // Taking the tick list's lock waits for a tick in flight.
    {
        MLockGuard lock(m_csMTimer);
        std::erase_if(m_mtimerControls, isDoomed);
    }
    {
        MLockGuard lock(m_csPending);
        // An update goes if its control or its parent is doomed. The parent is held as an MObject,
        // so it is compared against each control instead of going through isDoomed.
        std::erase_if(m_pending, [&](const PendingUpdate& p) {
            return isDoomed(p.pControl) ||
                   std::any_of(doomed.begin(), doomed.end(), [&](MControl* c) { return p.pParent == c; });
        });
    }
    for (MControl* c : doomed) KillTimer(c);
    if (m_pHover && isDoomed(m_pHover)) {
        // The mouse was captured for the control under it: let go.
        if (m_bCaptured) {
            // Released only while this window still holds the capture; otherwise another window
            // would lose it.
            if (IsLive() && ::GetCapture() == m_hWnd) ::ReleaseCapture();
            m_bCaptured = FALSE;
        }
        m_bLeftPressed = FALSE;
        m_bDragArmed = FALSE;
        m_pHover = nullptr;
    }
    if (m_pFocus && isDoomed(m_pFocus)) m_pFocus = nullptr;
    // The timer, both pointers and the caret flags go together, so no later tick works on a
    // deleted control.
    if (m_pCaretControl && isDoomed(m_pCaretControl)) {
        if (IsLive()) ::KillTimer(m_hWnd, 6553);
        m_pCaretControl = nullptr;
        m_pCaretOwner = nullptr;
        m_bCaretShown = m_bCaretPhase = FALSE;
    }
}

// ---- invalidation ----

void PaintManager::UpdateOverlapping(CRect rect, MControl* control)
{
    CRect area = rect;
    if (m_bInit) {
        // Entries after the requesting one that overlap it are drawn above
        // it, so they redraw too; entries before it are left alone.
        bool met = false;
        // One flag serves both walks, areas first and then controls. For a request from an area,
        // the later areas and all root controls are checked; if the requester is in neither list,
        // just its own rect is invalidated.
        auto walk = [&](std::vector<MControl*>& list) {
            for (MControl* c : list) {
                if (!c) continue;
                if (!met) {
                    met = (c == control);
                    continue;
                }
                // Tested against the requested rect, not the growing area. For a request of 0 to
                // 100, an entry at 90 to 150 joins in, while one at 140 to 200 does not.
                if (c->IsVisible() && !(c->GetRect() & rect).IsRectEmpty()) {
                    area.UnionRect(area, c->GetRect());
                    c->SetUpdate(FALSE, m_clrBack);
                }
            }
        };
        {
            MLockGuard lock(m_csArea);
            walk(m_areas);
        }
        {
            MLockGuard lock(m_csControl);
            walk(m_controls);
        }
    }
    InvalidateRect(area, FALSE);
}

LRESULT PaintManager::OnControlUpdate(CRect rect, BOOL erase, MControl* control)
{
    // On another thread DeferUpdate takes the request and nothing more happens here. The null
    // parent marks it as the manager's own, so that RunPendingUpdates brings it back to this
    // method.
    if (!control || DeferUpdate(nullptr, rect, erase, control, rect)) return 0;
    if (erase) control->SetUpdate(FALSE, m_clrBack);
    UpdateOverlapping(rect, control);
    return 0;
}

bool PaintManager::DeferUpdate(MObject* parent, CRect rect, BOOL erase, MControl* child, CRect shown)
{
    // False tells the caller to carry out the update itself.
    if (OnUIThread()) return false;
    if (!m_bInit) {
        // Nothing paints an unbound window; the cache is only marked.
        if (erase && child) child->SetUpdate(FALSE, m_clrBack);
        return true;
    }
    {
        // The same request again adds nothing, so a window that does not
        // paint (hidden) keeps a bounded queue.
        MLockGuard lock(m_csPending);
        auto same = std::find_if(m_pending.begin(), m_pending.end(), [&](const PendingUpdate& p) {
            return p.pParent == parent && p.pControl == child && p.rect == rect;
        });
        // The erase flags are merged, so a request that asks for erasing is not lost behind an
        // earlier one that did not.
        if (same != m_pending.end())
            same->bErase = same->bErase || erase;
        else
            m_pending.push_back(PendingUpdate{parent, rect, erase, child});
    }
    // So that a paint comes, which runs the queue first.
    InvalidateRect(shown, FALSE);
    return true;
}

// Has to run on the UI thread, since elsewhere the updates replayed here would be deferred again.
// The queue is swapped out, so its lock is not held while controls handle their updates.
void PaintManager::RunPendingUpdates()
{
    std::vector<PendingUpdate> pending;
    {
        MLockGuard lock(m_csPending);
        pending.swap(m_pending);
    }
    for (const PendingUpdate& p : pending) {
        if (p.pParent)
            p.pParent->OnControlUpdate(p.rect, p.bErase, p.pControl);
        else
            OnControlUpdate(p.rect, p.bErase, p.pControl);
    }
}

void PaintManager::InvalidateRect(CRect rect, BOOL erase)
{
    // A layered window too: its back buffer keeps the rest, and the paint
    // shows the system what changed.
    if (IsLive()) ::InvalidateRect(m_hWnd, &rect, erase);
}

void PaintManager::Invalidate()
{
    if (IsLive()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// ---- background and frame ----

BOOL PaintManager::TakeBkImage(Gdiplus::Image* image)
{
    // Takes ownership of the image. A failed load passes null, which still drops the former image,
    // sets the size to 0 and raises the look version.
    ++m_nLookVersion;
    delete m_pBkImage;
    m_pBkImage = image;
    m_nBkWidth = image ? static_cast<int>(image->GetWidth()) : 0;
    m_nBkHeight = image ? static_cast<int>(image->GetHeight()) : 0;
    return image ? TRUE : FALSE;
}

BOOL PaintManager::LoadBKImage(CString file)
{
    return TakeBkImage(MRender::LoadImageFromFile(GetSkinPath() + file));
}

BOOL PaintManager::LoadBKImage(UINT id, CString type)
{
    return TakeBkImage(MRender::LoadImageFromIDResource(id, type, Manager::m_hInstance));
}

void PaintManager::SetBackMode(enumBackMode mode, int value)
{
    ++m_nLookVersion;
    m_nBackMode = mode;
    m_nBackValue = value;
}

void PaintManager::SetBackColor(COLORREF background, COLORREF border)
{
    ++m_nLookVersion;
    m_clrBack = background;
    m_clrBorder = border;
}

void PaintManager::SetWindowMaxSize(int width, int height)
{
    m_nMaxWidth = width;
    m_nMaxHeight = height;
}

// Sets the minimum that GetWindowMinSize returns.
void PaintManager::SetWindowMixSize(int width, int height)
{
    m_nMinWidth = width;
    m_nMinHeight = height;
}

void PaintManager::GetWindowMinSize(int& width, int& height) const
{
    width = m_nMinWidth;
    height = m_nMinHeight;
}

// Returns the maximum stored by SetWindowMaxSize.
void PaintManager::GetWindowManSize(int& width, int& height) const
{
    width = m_nMaxWidth;
    height = m_nMaxHeight;
}

void PaintManager::SetScrollResID(UINT vertical, UINT horizontal)
{
    m_nScrollVID = vertical;
    m_nScrollHID = horizontal;
}

// ---- shadow ----

void PaintManager::CreateShadow(BOOL show, bool flag)
{
    MShadow::Initialize(Manager::m_hInstance, flag);
    m_shadow.ShowShadow(show);
    m_shadow.Create(this);
}

BOOL PaintManager::SetSize(int size) { return m_shadow.SetSize(size); }

BOOL PaintManager::SetSharpness(UINT sharpness) { return m_shadow.SetSharpness(sharpness); }

BOOL PaintManager::SetDarkness(UINT darkness) { return m_shadow.SetDarkness(darkness); }

BOOL PaintManager::SetPosition(int x, int y) { return m_shadow.SetPosition(x, y); }

BOOL PaintManager::SetShadowColor(COLORREF colour)
{
    m_shadow.SetColor(colour);
    // Returned whatever the shadow does with the colour.
    return TRUE;
}

// The shadow itself refuses a frame with a negative value.
void PaintManager::SetShadowImage(const wchar_t* file, CRect frame)
{
    m_shadow.SetImage(file);
    m_shadow.SetShadowCorner(frame);
}

void PaintManager::SetShadowImage(UINT id, CRect frame)
{
    m_shadow.SetImage(id);
    m_shadow.SetShadowCorner(frame);
}

void PaintManager::SetShadowShow(BOOL show) { m_shadow.ShowShadow(show); }

void PaintManager::DisableShadow(BOOL disable) { m_shadow.DisableShadow(disable); }

// ---- bitmaps of controls ----

HBITMAP PaintManager::GenerateBitmap(MControl* control, const CRect& rect, DWORD colour)
{
    if (!control) return nullptr;
    const CRect cr = control->GetRect();
    WindowDC screen(nullptr);
    // An unbound manager has no paint DC, so the screen's serves as the reference.
    HDC ref = m_hPaintDC ? m_hPaintDC : screen.Get();
    // The control draws at its place in the window, so the canvas runs from 0, 0 to its far
    // corner: one at 200, 100 to 300, 140 needs 300 by 140. The minimum of 1 covers an empty rect.
    Surface canvas(ref, ::CreateCompatibleBitmap(ref, std::max<LONG>(cr.right, 1), std::max<LONG>(cr.bottom, 1)));
    HDC drawn = canvas.Get();
    control->Draw(drawn, cr);

    // The bitmap is returned to the caller, who has to delete it.
    HBITMAP dib = MRender::CreateARGB32Bitmap(ref, rect.Width(), rect.Height(), nullptr);
    if (dib) {
        MemoryDC out(ref);
        Selection selected(out.Get(), dib);
        ::BitBlt(out.Get(), 0, 0, rect.Width(), rect.Height(), drawn, rect.left, rect.top, SRCCOPY);
        // Applies to colours with a non-zero top byte: 0x80FF0000 is drawn over the picture,
        // 0x00FF0000 is not.
        if (colour > 0xFFFFFF) MRender::DrawColor(out.Get(), CRect(0, 0, rect.Width(), rect.Height()), colour);
        // GDI may batch its calls; the flush makes sure the pixels are in the bitmap before the
        // caller reads them.
        GdiFlush();
    }
    return dib;
}

HBITMAP PaintManager::GetDropBitmap(MControl* control, const CRect& part, DWORD)
{
    if (!control) return nullptr;
    CRect inWindow = part;
    // The part is relative to the control, while GenerateBitmap wants window coordinates. For a
    // control at 200, 100 the part 0, 0, 50, 20 becomes 200, 100, 250, 120.
    inWindow.OffsetRect(control->GetRect().left, control->GetRect().top);
    // The colour is not used by this form.
    return GenerateBitmap(control, inWindow, 0);
}
