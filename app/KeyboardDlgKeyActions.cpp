// The stored "other" actions of the key assignments, carried out on the PC
// (message 1092, which only the program itself may send).

#include "KeyboardDlg.h"

#include <shellapi.h>

#include "ClipboardText.h"
#include "DeviceDataDB.h"
#include "ProgramStart.h"
#include "StoredKeyAction.h"

void KeyboardDlg::RunStoredKeyAction(int actionId)
{
    CString description;
    CString parameter;
    int type = 0;
    GetDeviceDataDB()->GetKeyOtherData(actionId, description, parameter, type);
    switch (type) {
    case kKeyActionRunProgram:
        StartProgramFile(parameter);
        break;
    case kKeyActionOpenWebPage: {
        const CString address = WebPageActionAddress(description);
        if (!address.IsEmpty())
            ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
        break;
    }
    case kKeyActionPasteText:
        if (!description.IsEmpty())
            PasteText(description);
        break;
    case kKeyActionSwitchProfile:
        m_profileId = _wtoi(parameter);
        RunPageStep(PageStep::ShowKeyAssignments);
        break;
    default:
        break;
    }
}
