// The stored "other" actions carried out through the main window's message:
// the profile switch takes the stored profile, rows of no known kind and
// missing rows do nothing, and the message from anyone but the program
// itself does nothing at all.

#include <gtest/gtest.h>

#include "MainWindowTestSupport.h"
#include "OwnMessage.h"
#include "StoredKeyAction.h"

namespace {

class StoredKeyActionTest : public ::testing::Test, public MainWindowDevices
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GetDeviceDataDB()->Open(dlg.m_dataFolder, L"Ostrel Q770_V2"));
        dlg.m_profileId = 1;
    }
    int Store(const wchar_t* description, const wchar_t* parameter, int type)
    {
        return GetDeviceDataDB()->InsertKeyOtherData(description, parameter, type);
    }
    LRESULT Send(WPARAM token, int id) { return dlg.OnWindowMessage(kMsgStoredKeyAction, token, id); }
};

TEST_F(StoredKeyActionTest, TheProfileSwitchTakesTheStoredProfileOnlyFromTheProgramsOwnMessage)
{
    const int toThree = Store(L"", L"3", kKeyActionSwitchProfile);
    EXPECT_EQ(Send(0, toThree), 0);
    EXPECT_EQ(Send(GetOwnMessageToken() + 1, toThree), 0);
    EXPECT_EQ(dlg.m_profileId, 1);
    EXPECT_EQ(Send(GetOwnMessageToken(), toThree), 1);
    EXPECT_EQ(dlg.m_profileId, 3);
}

TEST_F(StoredKeyActionTest, MissingRowsAndUnknownKindsDoNothing)
{
    dlg.m_profileId = 2;
    const int unknown = Store(L"example.com", L"5", 12);
    const int emptyPaste = Store(L"", L"5", kKeyActionPasteText);
    for (int id : {unknown, emptyPaste, unknown + 100, 0}) {
        dlg.RunStoredKeyAction(id);
        EXPECT_EQ(dlg.m_profileId, 2) << id;
    }
}

} // namespace
