// The mouse's profiles on the mouse key page: the list (with the three
// first-run profiles made on an empty table), adding, deleting, renaming and
// choosing one. Exactly one profile row is current (status 1); choosing one
// sends it to the mouse (job 12), adding or deleting one sends the key table
// of the profile that is current afterwards (job 14).

#include "KeyboardDlg.h"

#include <cwchar>

#include "DListBox.h"
#include "DeviceDataDB.h"
#include "LanguageText.h"

namespace {

constexpr UINT kCodeReleased = 2;
constexpr UINT kCodeRenamed = 29;
constexpr int kTextProfilePrefix = 65;
constexpr int kFirstRunProfiles = 3;

constexpr wchar_t kEnglishProfilePrefix[] = L"Profile";
constexpr wchar_t kChineseProfilePrefix[] = L"\u914D\u7F6E\u65B9\u6848";

CString Text(int id)
{
    return GetLanguageText(id, kDialogSection);
}

} // namespace

CString KeyboardDlg::ProfileDisplayName(const CString& stored)
{
    return ReplaceDefaultName(stored, g_languageId, Text(kTextProfilePrefix), kEnglishProfilePrefix,
                              kChineseProfilePrefix);
}

void KeyboardDlg::LoadMouseProfiles()
{
    if (m_mouseProfileList)
        m_mouseProfileList->DeleteAllItems();
    DeviceDataDB* db = GetDeviceDataDB();
    std::vector<ProfileRow*> rows;
    db->GetProfiles(rows);
    if (rows.empty()) {
        // A fresh or wiped table numbers its first rows 1, 2 and 3.
        int first = 0;
        for (int n = 1; n <= kFirstRunProfiles; ++n) {
            ProfileRow profile;
            profile.name.Format(L"%s %d", Text(kTextProfilePrefix).GetString(), n);
            const int id = db->InsertProfile(profile);
            if (n == 1) {
                first = id;
                for (int settings = 1; settings <= kFirstRunProfiles; ++settings)
                    db->InsertDefaultConfig(settings);
            }
        }
        if (first > 0)
            db->SetCurrentProfile(first);
        db->GetProfiles(rows);
    }

    int current = 0;
    for (ProfileRow* row : rows) {
        if (m_mouseProfileList)
            m_mouseProfileList->AddString(ProfileDisplayName(row->name), row->profile, -1);
        if (row->status == 1 && current == 0)
            current = row->profile;
    }
    // Without a current row the first profile becomes current: the pages
    // never work on a profile that does not exist.
    if (current == 0 && !rows.empty()) {
        current = rows.front()->profile;
        db->SetCurrentProfile(current);
    }
    DeleteRows(rows);

    m_profileId = current;
    if (m_mouseProfileList)
        m_mouseProfileList->SetCurData(current);
    m_fnLayer = 0;
    ShowMouseKeyAssignments(m_profileId);
}

LRESULT KeyboardDlg::OnAddMouseProfile()
{
    if (!m_mouseProfileList)
        return 1;
    DeviceDataDB* db = GetDeviceDataDB();
    ProfileRow profile;
    profile.name = MakeUniqueProfileName(Text(kTextProfilePrefix));
    const int id = db->InsertProfile(profile);
    if (id <= 0)
        return 1;
    // Its own settings rows, so that the pages' settings of the new profile
    // are kept as those of the first three are.
    db->InsertDefaultConfig(id);
    const int index = m_mouseProfileList->AddString(profile.name, id, -1);
    m_mouseProfileList->SetCurSel(index);
    m_profileId = id;
    db->SetCurrentProfile(id);
    ShowMouseKeyAssignments(m_profileId);
    QueueJobWithWait(kJobSendMouseKeys);
    return 1;
}

LRESULT KeyboardDlg::OnDeleteMouseProfile()
{
    if (!m_mouseProfileList)
        return 0;
    const int selected = m_mouseProfileList->GetCurSel();
    // The last profile stays.
    if (m_mouseProfileList->GetItemCount() <= 1 || selected < 0)
        return 0;
    DeviceDataDB* db = GetDeviceDataDB();
    if (!db->DeleteProfile(static_cast<int>(m_mouseProfileList->GetItemData(selected))))
        return 1;
    m_mouseProfileList->DeleteItem(selected);
    // The entry before it, or the new first one.
    const int next = selected > 0 ? selected - 1 : 0;
    m_mouseProfileList->SetCurSel(next);
    m_profileId = static_cast<int>(m_mouseProfileList->GetItemData(next));
    db->SetCurrentProfile(m_profileId);
    ShowMouseKeyAssignments(m_profileId);
    QueueJobWithWait(kJobSendMouseKeys);
    return 1;
}

LRESULT KeyboardDlg::OnRenameMouseProfile()
{
    RequestListRename(512);
    return 1;
}

LRESULT KeyboardDlg::OnMouseProfileSelected(UINT code)
{
    if (!m_mouseProfileList)
        return 1;
    const int selected = m_mouseProfileList->GetCurSel();
    if (code == kCodeReleased && selected >= 0) {
        m_profileId = static_cast<int>(m_mouseProfileList->GetItemData(selected));
        GetDeviceDataDB()->SetCurrentProfile(m_profileId);
        QueueJobWithWait(kJobApplyProfile);
    } else if (code == kCodeRenamed) {
        m_mouseProfileList->EnableShowEdit(0);
        if (selected < 0)
            return 0;
        const int id = static_cast<int>(m_mouseProfileList->GetItemData(selected));
        const CString name = m_mouseProfileList->GetItemText(selected);
        DeviceDataDB* db = GetDeviceDataDB();
        if (name.IsEmpty()) {
            CString stored;
            db->GetProfileName(id, stored);
            RefuseEmptyName(m_mouseProfileList, selected, ProfileDisplayName(stored));
            return 0;
        }
        db->RenameProfile(id, name);
    }
    return 1;
}
