// Export and import of profiles (keyboard and mouse) and of macros as XML
// files chosen with the common open and save dialogs. An import reads and
// checks the whole file first and stores all of it in one transaction, or
// nothing with a message.

#include "KeyboardDlg.h"

#include <commdlg.h>
#include <shlwapi.h>

#include <functional>
#include <map>

#include "CUIMessageBox.h"
#include "DListBox.h"
#include "DeviceDataDB.h"
#include "LanguageText.h"
#include "ProfileFiles.h"
#include "SQLiteAutoTransaction.h"

namespace {

constexpr UINT kKeyboardProfileListId = 63;
constexpr UINT kMouseProfileListId = 512;
constexpr UINT kMacroListId = 88;

// The dialog expects pairs of strings ended by an empty one. The inner nulls separate the pair and
// the literal's own terminator supplies the final null, so these must be passed as raw pointers; a
// CString built from one would stop at the first null.
constexpr wchar_t kProfileFilter[] = L"Profile (*.xml)\0*.xml\0";
constexpr wchar_t kCustomKeyFilter[] = L"Custom Key (*.xml)\0*.xml\0";
constexpr wchar_t kMacroFilter[] = L"Macro (*.xml)\0*.xml\0";
constexpr wchar_t kMacrosFilter[] = L"Macros (*.xml)\0*.xml\0";

// Language texts.
constexpr int kTextNoProfile = 546;
constexpr int kTextNoProfileCaption = 547;
constexpr int kTextNoMacro = 540;
constexpr int kTextNoMacroCaption = 541;
constexpr int kTextWriteFailed = 542;
constexpr int kTextWriteFailedTitle = 543;
constexpr int kTextImportRefused = 544;
constexpr int kTextImportTitle = 545;

CString Text(int id)
{
    return GetLanguageText(id, kDialogSection);
}

// The path the user chose, used as it stands; empty when cancelled.
CString AskFilePath(HWND owner, bool save, const wchar_t* filter)
{
    // The dialog reads this buffer as the suggested file name, so it must start empty. A path that
    // does not fit makes the call fail, which looks like a cancel to the caller.
    wchar_t path[MAX_PATH] = {};
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    // OFN_NOCHANGEDIR keeps the process's current directory as it was, so relative paths used
    // elsewhere still resolve.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (save) {
        // The dialog itself asks before an existing file is replaced; the export methods do not
        // ask again.
        dialog.Flags |= OFN_OVERWRITEPROMPT;
        if (!GetSaveFileNameW(&dialog))
            return CString();
    } else {
        dialog.Flags |= OFN_FILEMUSTEXIST;
        if (!GetOpenFileNameW(&dialog))
            return CString();
    }
    return CString(path);
}

// A macro of the database with its steps, as a file holds it.
FileMacro ReadStoredMacro(int macroId)
{
    FileMacro file;
    DeviceDataDB* db = GetDeviceDataDB();
    db->GetMacro(macroId, file.macro);
    // The id is set explicitly because the key rows of a profile file refer to their macro by it.
    file.macro.macro_id = macroId;
    std::vector<MacroRecordRow*> steps;
    db->GetMacroRecords(macroId, steps);
    for (const MacroRecordRow* step : steps)
        file.steps.push_back(*step);
    // The steps were copied by value above, so the rows can be released before returning.
    DeleteRows(steps);
    return file;
}

// Stores a macro of a file with its steps; the new id, 0 on failure.
int StoreMacro(const FileMacro& file)
{
    // Meant to run inside StoreAllOrNothing: a failure halfway leaves the macro and some steps
    // inserted, and only the transaction takes them back.
    DeviceDataDB* db = GetDeviceDataDB();
    MacroRow row = file.macro;
    // The count from the file speaks of keys in another database, so the new row starts at 0.
    row.link_count = 0;
    const int id = db->InsertMacro(row);
    if (id <= 0)
        return 0;
    // The step is a copy, because its macro_id has to change from the file's id to the new one.
    for (MacroRecordRow step : file.steps) {
        step.macro_id = id;
        if (db->InsertMacroRecord(step) <= 0)
            return 0;
    }
    return id;
}

// Stores the macros of a profile file that do not exist with the same name
// and id, mapping each file id to the id it plays now; false on a failure.
bool StoreProfileMacros(const std::vector<FileMacro>& macros, std::map<int, int>& ids,
                        std::vector<CreatedMacro>& created)
{
    std::vector<MacroRow*> existing;
    GetDeviceDataDB()->GetMacros(existing);
    bool ok = true;
    for (const FileMacro& macro : macros) {
        bool same = false;
        // Both must agree. If the file has macro 5 "Jump" and the database has 5 "Run", the file's
        // macro is inserted under a new id, say 12, and ids[5] becomes 12. A macro that matches
        // gets no entry, so its keys keep their id.
        for (const MacroRow* row : existing)
            same = same || (row->macro_id == macro.macro.macro_id && row->name == macro.macro.name);
        if (same)
            continue;
        const int id = StoreMacro(macro);
        if (id == 0) {
            ok = false;
            // Leaves the loop and not the function, so that the rows read above are still
            // released.
            break;
        }
        ids[macro.macro.macro_id] = id;
        created.push_back({macro.macro.name, id});
    }
    DeleteRows(existing);
    return ok;
}

// Points the keys at the ids their macros received. Type 3 marks a key that plays a macro; for
// other types macro_value is left alone. Each row is looked up once, so with 5 to 12 and 12 to 13
// in the map a key on 5 ends at 12.
void MapMacroIds(std::vector<KeyMacroRow>& rows, const std::map<int, int>& ids)
{
    for (KeyMacroRow& row : rows) {
        if (row.macro_type != 3)
            continue;
        const auto mapped = ids.find(row.macro_value);
        if (mapped != ids.end())
            row.macro_value = mapped->second;
    }
}

std::vector<int> ExistingMacroIds()
{
    std::vector<MacroRow*> rows;
    GetDeviceDataDB()->GetMacros(rows);
    std::vector<int> ids;
    for (const MacroRow* row : rows)
        ids.push_back(row->macro_id);
    DeleteRows(rows);
    return ids;
}

// Runs the stores of an import as one transaction under the database's lock.
template <class Work>
bool StoreAllOrNothing(Work work)
{
    // The lock is taken before the transaction begins and released after it ends, so other users
    // of the same lock cannot write in between. The work reports failure by returning false.
    DeviceDataDB* db = GetDeviceDataDB();
    CritSectionGuard guard(&db->m_lock);
    return RunInTransaction(db->m_db, work);
}

} // namespace

void KeyboardDlg::ShowImportRefused()
{
    ShowMessageBox(m_hWnd, Text(kTextImportRefused), Text(kTextImportTitle), CUIMessageBox::kTypeOk);
}

void KeyboardDlg::ShowWriteFailed()
{
    ShowMessageBox(m_hWnd, Text(kTextWriteFailed), Text(kTextWriteFailedTitle), CUIMessageBox::kTypeOk);
}

// Called after the transaction has succeeded, so the list does not show macros that were rolled
// back.
void KeyboardDlg::AddImportedMacros(const std::vector<CreatedMacro>& macros)
{
    auto* list = dynamic_cast<DListBox*>(GetControl(kMacroListId));
    if (!list)
        return;
    for (const CreatedMacro& macro : macros) {
        list->AddString(MacroDisplayName(macro.name), macro.id, -1);
        // The last macro added ends up selected, which matches the one whose steps are loaded
        // below.
        list->SetCurData(macro.id);
    }
    // A profile file may bring no new macros; the macro page then stays as it is.
    if (macros.empty())
        return;
    // The page shows the chosen macro, not the steps of the one before.
    LoadMacroSteps(macros.back().id);
    EnableMacroControls(true);
    RefreshMacroChoices();
}

// The shared path of both profile exports. A missing list and a list without a selection both give
// -1 and the same message. The result is 1 only when the file was written; a cancel returns 0
// without a message.
LRESULT KeyboardDlg::ExportProfileOf(UINT listId, bool mouse)
{
    auto* list = dynamic_cast<DListBox*>(GetControl(listId));
    const int index = list ? list->GetCurSel() : -1;
    if (index < 0) {
        MessageBoxW(m_hWnd, Text(kTextNoProfile), Text(kTextNoProfileCaption), MB_OK);
        return 0;
    }
    const CString path = AskFilePath(m_hWnd, true, kProfileFilter);
    if (path.IsEmpty())
        return 0;
    if (!ExportProfileTo(static_cast<int>(list->GetItemData(index)), list->GetItemText(index), mouse, path)) {
        ShowWriteFailed();
        return 0;
    }
    return 1;
}

// Gathers the bindings and the macros they play. Three keys playing macro 7 give three rows but
// one macro, and the rows still refer to it by id 7.
bool KeyboardDlg::ExportProfileTo(int profile, const CString& name, bool mouse, const wchar_t* path)
{
    DeviceDataDB* db = GetDeviceDataDB();
    std::vector<KeyMacroRow*> stored;
    if (mouse)
        db->GetMouseKeyBindings(profile, 0, stored);
    else
        db->GetKeyBindings(profile, 0, stored);
    std::vector<KeyMacroRow> rows;
    std::vector<FileMacro> macros;
    for (const KeyMacroRow* row : stored) {
        rows.push_back(*row);
        if (row->macro_type != 3)
            continue;
        // A macro that several keys play goes into the file once.
        bool listed = false;
        for (const FileMacro& macro : macros)
            listed = listed || macro.macro.macro_id == row->macro_value;
        if (!listed)
            macros.push_back(ReadStoredMacro(row->macro_value));
    }
    DeleteRows(stored);
    return ProfileFiles::WriteProfile(path, name, rows, macros);
}

LRESULT KeyboardDlg::OnExportProfile()
{
    return ExportProfileOf(kKeyboardProfileListId, false);
}

LRESULT KeyboardDlg::OnExportMouseProfile()
{
    return ExportProfileOf(kMouseProfileListId, true);
}

// A cancelled dialog ends quietly, while a refused file shows a message. The keys are sent after
// the import has switched to the new profile.
LRESULT KeyboardDlg::OnImportProfile()
{
    const CString path = AskFilePath(m_hWnd, false, kCustomKeyFilter);
    if (path.IsEmpty() || !PathFileExistsW(path))
        return 0;
    if (!ImportProfileFrom(path)) {
        ShowImportRefused();
        return 0;
    }
    SendKeyAssignments();
    return 1;
}

// Brings the file in as a new profile. The list, m_profileId and the shown keys change only after
// the import has been stored, so a refused file leaves the page on its old profile.
bool KeyboardDlg::ImportProfileFrom(const wchar_t* path)
{
    CString name;
    int profile = 0;
    // The lambda runs inside the transaction, after the file has been read. It captures name by
    // reference, so it sees the name that ReadProfile filled in, and a later failure takes the new
    // profile row back too.
    const bool imported = ImportProfileFile(path, KeySide::Keyboard, name, [&] {
        ProfileRow row;
        row.name = name;
        profile = GetDeviceDataDB()->InsertProfile(row);
        return profile;
    });
    if (!imported)
        return false;
    if (DListBox* list = KeyboardProfileList()) {
        list->AddString(name, profile, -1);
        list->SetCurData(profile);
    }
    // The imported profile is the one shown, so it is the one edited and sent.
    m_profileId = profile;
    ShowKeyAssignments(profile);
    return true;
}

LRESULT KeyboardDlg::OnImportMouseProfile()
{
    const CString path = AskFilePath(m_hWnd, false, kProfileFilter);
    if (path.IsEmpty() || !PathFileExistsW(path))
        return 0;
    if (!ImportMouseProfileFrom(path)) {
        ShowImportRefused();
        return 0;
    }
    QueueJobWithWait(kJobSendMouseKeys);
    return 1;
}

// Unlike the keyboard import this makes no profile: the file's keys go into the current one, and
// the name read from the file is not used.
bool KeyboardDlg::ImportMouseProfileFrom(const wchar_t* path)
{
    CString name;
    if (!ImportProfileFile(path, KeySide::Mouse, name, [this] { return m_profileId; }))
        return false;
    ShowMouseKeyAssignments(m_profileId);
    return true;
}

// Reading comes first and outside the transaction, so a bad file costs no database writes. Inside
// it the order matters: macros are stored to learn their new ids, the target profile is obtained,
// the keys are remapped, and then they are written.
bool KeyboardDlg::ImportProfileFile(const wchar_t* path, KeySide side, CString& name,
                                    const std::function<int()>& targetProfile)
{
    std::vector<KeyMacroRow> rows;
    std::vector<FileMacro> macros;
    if (!ProfileFiles::ReadProfile(path, side, ExistingMacroIds(), name, rows, macros))
        return false;
    std::vector<CreatedMacro> created;
    const bool stored = StoreAllOrNothing([&] {
        std::map<int, int> ids;
        if (!StoreProfileMacros(macros, ids, created))
            return false;
        const int profile = targetProfile();
        // For the keyboard, false undoes the macros stored just above. For the mouse, true keeps
        // them and skips the keys.
        if (profile <= 0)
            // A new profile must be made; without a current one the mouse
            // rows have nowhere to go.
            return side == KeySide::Mouse;
        MapMacroIds(rows, ids);
        for (KeyMacroRow& key : rows) {
            // The profile number that came with the row is replaced, so the key lands in the
            // target profile.
            key.profile = profile;
            if (side == KeySide::Mouse)
                GetDeviceDataDB()->SetMouseKeyBinding(key);
            else
                GetDeviceDataDB()->SetKeyBinding(key);
        }
        return true;
    });
    if (!stored)
        return false;
    // Filled during the transaction but shown only now that it has succeeded.
    AddImportedMacros(created);
    return true;
}

// Follows the same steps as ExportProfileOf, with the macro's id as the item data of the list.
LRESULT KeyboardDlg::OnExportMacro()
{
    auto* list = dynamic_cast<DListBox*>(GetControl(kMacroListId));
    const int index = list ? list->GetCurSel() : -1;
    if (index < 0) {
        MessageBoxW(m_hWnd, Text(kTextNoMacro), Text(kTextNoMacroCaption), MB_OK);
        return 0;
    }
    const CString path = AskFilePath(m_hWnd, true, kMacroFilter);
    if (path.IsEmpty())
        return 0;
    if (!ExportMacroTo(static_cast<int>(list->GetItemData(index)), path)) {
        ShowWriteFailed();
        return 0;
    }
    return 1;
}

bool KeyboardDlg::ExportMacroTo(int macroId, const wchar_t* path)
{
    return ProfileFiles::WriteMacro(path, ReadStoredMacro(macroId));
}

// Returns 1 only when the macro was stored; nothing is sent to the device here.
LRESULT KeyboardDlg::OnImportMacro()
{
    const CString path = AskFilePath(m_hWnd, false, kMacrosFilter);
    if (path.IsEmpty() || !PathFileExistsW(path))
        return 0;
    if (!ImportMacroFrom(path)) {
        ShowImportRefused();
        return 0;
    }
    return 1;
}

// Inserts the macro as a new one even if the same name exists, without the comparison a profile
// import makes.
bool KeyboardDlg::ImportMacroFrom(const wchar_t* path)
{
    FileMacro macro;
    if (!ProfileFiles::ReadMacro(path, macro))
        return false;
    int id = 0;
    // The id is kept from inside the transaction because the list entry needs it; an id of 0 makes
    // the work return false.
    if (!StoreAllOrNothing([&] { return (id = StoreMacro(macro)) > 0; }))
        return false;
    AddImportedMacros({{macro.macro.name, id}});
    return true;
}
