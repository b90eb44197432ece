// The keyboard's profiles: the profile list (control 63) with its add,
// delete and rename buttons (57 to 59), the first-run profiles, and the
// choice of the current profile, whose key rows are shown and sent.
//
// The program builds no profile list; without it the load still creates the
// first-run profiles and makes the active one current.

#include "KeyboardDlg.h"

#include "DListBox.h"
#include "DeviceDataDB.h"
#include "KeyboardCtrl.h"
#include "LanguageText.h"
#include "SQLiteStatement.h"

namespace {

constexpr UINT kProfileListId = 63;
constexpr UINT kKeyPictureId = 64;

constexpr UINT kCodeClicked = 2;
constexpr UINT kCodeEditEnded = 29;

// Commands of the profile list's menu (message 1826).
constexpr LPARAM kCmdDelete = 605;
constexpr LPARAM kCmdRename = 606;
constexpr LPARAM kCmdImport = 607;
constexpr LPARAM kCmdExport = 608;

constexpr int kTextProfilePrefix = 65;

constexpr int kStepRow = 100;  // SQLITE_ROW

// The id a fresh profile table gives its first row.
constexpr int kFirstProfileId = 1;

CString Text(int id)
{
    return GetLanguageText(id, kDialogSection);
}

} // namespace

// Null when control 63 does not exist or is not a DListBox, so callers check the result before
// they use it.
DListBox* KeyboardDlg::KeyboardProfileList()
{
    return dynamic_cast<DListBox*>(GetControl(kProfileListId));
}

// Fills the list if there is one, then takes the current profile from the table rather than from
// the list, so m_profileId is set the same way with or without a list.
void KeyboardDlg::LoadProfiles()
{
    DListBox* list = KeyboardProfileList();
    if (list)
        list->DeleteAllItems();
    DeviceDataDB* db = GetDeviceDataDB();
    std::vector<ProfileRow*> rows;
    if (db->GetProfiles(rows) == 0) {
        const CString prefix = Text(kTextProfilePrefix);
        for (int n = 1; n <= 3; ++n) {
            ProfileRow profile;
            // With the prefix "Profile" the three rows are named "Profile 1", "Profile 2" and
            // "Profile 3".
            profile.name.Format(L"%s %d", prefix.GetString(), n);
            db->InsertProfile(profile);
            if (n == 1)
                db->InsertDefaultConfig(kFirstProfileId);
        }
        db->SetCurrentProfile(kFirstProfileId);
        db->GetProfiles(rows);
    }
    if (list) {
        for (const ProfileRow* row : rows)
            list->AddString(ProfileDisplayName(row->name), row->profile, -1);
    }
    // The rows are finished with here: the list was given each name and id above, and the current
    // profile is queried separately below.
    DeleteRows(rows);

    int active = 0;
    {
        // The lock covers only this block. The statement is declared after the guard, so it is
        // destroyed first, while the lock is still held.
        CritSectionGuard guard(&db->m_lock);
        SQLiteStatement st;
        db->m_db.Prepare(&st, "SELECT profile FROM t_profile_data WHERE status = ?", -1);
        // SQLite counts parameters from 1 but columns from 0: the first 1 is the parameter's
        // position, the second the status looked for.
        st.BindInt(1, 1);
        // One step is enough, as only the first match counts. Without a match active stays 0 and
        // m_profileId becomes 0.
        if (st.Step() == kStepRow)
            active = st.ColumnInt(0);
    }
    m_profileId = active;
    // A negative result means that no entry carries this id; the selection is then cleared so that
    // the list does not point at another profile.
    if (list && list->SetCurData(active) < 0)
        list->SetCurSel(-1);
    m_fnLayer = 0;
    ShowKeyAssignments(m_profileId);
}

LRESULT KeyboardDlg::OnAddProfile()
{
    const CString name = MakeUniqueProfileName(Text(kTextProfilePrefix));
    ProfileRow profile;
    profile.name = name;
    const int id = GetDeviceDataDB()->InsertProfile(profile);
    // An id of 0 means that no row was added, so the list and the current profile stay as they
    // are.
    if (id == 0)
        return 1;
    if (DListBox* list = KeyboardProfileList()) {
        const int index = list->AddString(name, id, -1);
        list->SetCurSel(index);
        m_profileId = static_cast<int>(list->GetItemData(list->GetCurSel()));
    } else {
        m_profileId = id;
    }
    ShowKeyAssignments(m_profileId);
    SendKeyAssignments();
    return 1;
}

LRESULT KeyboardDlg::OnDeleteProfile()
{
    DListBox* list = KeyboardProfileList();
    if (!list || list->GetItemCount() <= 1)
        return 0;
    const int index = list->GetCurSel();
    if (index < 0)
        return 0;
    // The table goes first: if the row cannot be deleted, the list keeps its entry and both still
    // agree.
    if (!GetDeviceDataDB()->DeleteProfile(static_cast<int>(list->GetItemData(index))))
        return 1;
    list->DeleteItem(index);
    // The entry before it, or the new first one when the first went: a
    // profile stays chosen.
    const int next = index > 0 ? index - 1 : 0;
    // Deleting entry 2 selects entry 1; deleting entry 0 selects the former entry 1, now at 0. The
    // count check above guarantees that an entry is left.
    list->SetCurSel(next);
    m_profileId = static_cast<int>(list->GetItemData(next));
    ShowKeyAssignments(m_profileId);
    SendKeyAssignments();
    return 1;
}

// Only opens the entry's edit. The new name reaches the table when the list reports the end of the
// edit to OnProfileListNotify.
LRESULT KeyboardDlg::OnRenameProfile()
{
    DListBox* list = KeyboardProfileList();
    if (!list)
        return 1;
    list->ShowEdit();
    list->UpdateControl(1, 0);
    SetFocusControl(list);
    return 1;
}

LRESULT KeyboardDlg::OnProfileListNotify(UINT code)
{
    DListBox* list = KeyboardProfileList();
    if (!list)
        return 1;
    const int index = list->GetCurSel();
    MControl* picture = GetControl(kKeyPictureId);
    if (code == kCodeClicked) {
        // A click that leaves nothing selected disables the key picture but keeps m_profileId; the
        // next click on an entry enables it again.
        if (index < 0) {
            if (picture)
                picture->SetEnabled(FALSE);
            return 1;
        }
        if (picture)
            picture->SetEnabled(TRUE);
        m_profileId = static_cast<int>(list->GetItemData(index));
        ShowKeyAssignments(m_profileId);
        SendKeyAssignments();
        return 1;
    }
    if (code == kCodeEditEnded) {
        if (index < 0)
            return 0;
        const int id = static_cast<int>(list->GetItemData(index));
        const CString text = list->GetItemText(index);
        // An empty name is never written: the stored one is fetched and handed to RefuseEmptyName
        // with the entry.
        if (text.IsEmpty()) {
            CString stored;
            GetDeviceDataDB()->GetProfileName(id, stored);
            RefuseEmptyName(list, index, stored);
            return 0;
        }
        GetDeviceDataDB()->RenameProfile(id, text);
        return 1;
    }
    return 1;
}

LRESULT KeyboardDlg::OnProfileMenuCommand(WPARAM, LPARAM command)
{
    switch (command) {
    case kCmdDelete:
        return OnDeleteProfile();
    case kCmdRename:
        if (DListBox* list = KeyboardProfileList())
            list->ShowEdit();
        return 1;
    case kCmdImport:
        return OnImportProfile();
    case kCmdExport:
        return OnExportProfile();
    default:
        return 1;
    }
}
