// The readers of the description files beside the program: config.xml's
// device list and software texts, and a model's layout file; and the plain
// file names they accept.

#include <gtest/gtest.h>

#include <string>

#include "DeviceLayoutFile.h"
#include "DeviceListFile.h"
#include "PlainFileName.h"
#include "XmlTestSupport.h"

namespace {

using xmltest::TempDir;
using xmltest::WriteBytes;

// Common base of the device list and layout tests, which use it under two alias names. GoogleTest
// builds a new fixture object for each test, so each test has its own dir member.
class DescriptionFileTest : public ::testing::Test
{
protected:
    // Puts the XML declaration in front of the text, so callers pass only the root element. The
    // file name is fixed: a second call in one test writes to the same path, and the path returned
    // earlier then leads to the new text.
    CString Write(const char* text)
    {
        const std::wstring path = dir.File(L"file.xml");
        // EXPECT_TRUE and not ASSERT_TRUE, because the ASSERT macros return without a value and do
        // not compile in a function that returns a CString. After a failed write the test goes on
        // and the reader gets the path anyway.
        EXPECT_TRUE(WriteBytes(path, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + text));
        return CString(path);
    }

    TempDir dir;
};

using DeviceListFileTest = DescriptionFileTest;

TEST_F(DeviceListFileTest, ReadsKeyboardsThenMiceAndTheSoftwareTexts)
{
    DeviceListFile file;
    ASSERT_TRUE(ReadDeviceListFile(Write(R"(<config><device.info>
        <keyboard name="K1" type="150" vid="3a5c" pid="1150" layout_file="Q770_K1"/>
        <keyboard name="K2" type="300" vid="0x3A5D" pid="2300" layout_file="Q770_K2"/>
        <mouse name="M" type="650" vid="1a2b" pid="00c4" layout_file="Q770_M650"/>
      </device.info>
      <software caption="Caption" version="1.0.3">
        <website url="https://w/"/><store url="https://s/"/><upgrade url="https://u/"/><copyright info="(c) O"/>
      </software></config>)"),
                                   file));
    ASSERT_EQ(file.devices.size(), 3u);
    EXPECT_EQ(file.devices[0].name, L"K1");
    EXPECT_EQ(file.devices[0].type, 150);
    // vid is read as hexadecimal with or without the 0x prefix, as the second keyboard shows,
    // while type is decimal.
    EXPECT_EQ(file.devices[0].vid, 0x3A5C);
    EXPECT_EQ(file.devices[0].layout_file, L"Q770_K1");
    // The file says nothing about this field, so it keeps -1.
    EXPECT_EQ(file.devices[0].deviceIndex, -1);
    EXPECT_EQ(file.devices[1].vid, 0x3A5D);
    // The id is built from vid and pid as four upper-case hexadecimal digits each. The leading
    // zeros stay: "00c4" becomes 00C4.
    EXPECT_EQ(file.devices[2].id, L"VID_1A2B&PID_00C4");
    EXPECT_EQ(file.devices[2].type, 650);
    EXPECT_TRUE(file.hasSoftware);
    EXPECT_EQ(file.caption, L"Caption");
    EXPECT_EQ(file.version, L"1.0.3");
    // An unset text turns into an empty one here and fails the comparison, so the check needs no
    // separate has_value.
    EXPECT_EQ(file.website.value_or(L""), L"https://w/");
    EXPECT_EQ(file.store.value_or(L""), L"https://s/");
    EXPECT_EQ(file.upgrade.value_or(L""), L"https://u/");
    EXPECT_EQ(file.copyright.value_or(L""), L"(c) O");
}

TEST_F(DeviceListFileTest, AMouseBetweenKeyboardsIsNotRead)
{
    DeviceListFile file;
    ASSERT_TRUE(ReadDeviceListFile(Write(R"(<config><device.info>
        <keyboard name="K1"/><mouse name="M"/><keyboard name="K2"/>
      </device.info></config>)"),
                                   file));
    // M stands before the last keyboard and is passed over, whereas the mouse in the test above
    // follows all keyboards and is read. The order of entries in the file therefore decides which
    // devices are found.
    ASSERT_EQ(file.devices.size(), 2u);
    EXPECT_EQ(file.devices[0].name, L"K1");
    EXPECT_EQ(file.devices[1].name, L"K2");
    EXPECT_FALSE(file.hasSoftware);
}

TEST_F(DeviceListFileTest, AMissingStoreLeavesItUnsetAndTheUpgradeAfterItIsRead)
{
    DeviceListFile file;
    ASSERT_TRUE(ReadDeviceListFile(
        Write(R"(<config><software caption="C"><website url="w"/><upgrade url="u"/></software></config>)"), file));
    // A file without a device list is still read successfully.
    EXPECT_TRUE(file.devices.empty());
    EXPECT_EQ(file.website.value_or(L"-"), L"w");
    // The texts are optional values, so an element that is absent can be told from one with an
    // empty url. The missing store must not stop the search for the upgrade element behind it.
    EXPECT_FALSE(file.store.has_value());
    EXPECT_EQ(file.upgrade.value_or(L"-"), L"u");
    EXPECT_FALSE(file.copyright.has_value());
}

TEST_F(DeviceListFileTest, AnEntryWithoutAttributesIsKeptWithZerosAndEmptyTexts)
{
    DeviceListFile file;
    ASSERT_TRUE(ReadDeviceListFile(Write("<config><device.info><mouse/></device.info></config>"), file));
    // Missing attributes do not drop the entry. Numbers become 0, and the id is still built from
    // them, so such entries all share the id VID_0000&PID_0000.
    ASSERT_EQ(file.devices.size(), 1u);
    EXPECT_EQ(file.devices[0].type, 0);
    EXPECT_EQ(file.devices[0].vid, 0);
    EXPECT_TRUE(file.devices[0].name.IsEmpty());
    EXPECT_EQ(file.devices[0].id, L"VID_0000&PID_0000");
}

TEST_F(DeviceListFileTest, AnotherRootOrNoFileReadsNothing)
{
    DeviceListFile file;
    // Two old entries show that a read that fails also empties the list, so a caller never sees
    // devices of an earlier file.
    file.devices.resize(2);
    EXPECT_FALSE(ReadDeviceListFile(Write("<devices><device.info><mouse name=\"M\"/></device.info></devices>"), file));
    EXPECT_TRUE(file.devices.empty());
    EXPECT_FALSE(ReadDeviceListFile(dir.File(L"missing.xml").c_str(), file));
}

TEST_F(DeviceListFileTest, ALayoutFileNameOutsideTheLayoutsFolderIsDropped)
{
    DeviceListFile file;
    ASSERT_TRUE(ReadDeviceListFile(Write(R"(<config><device.info>
        <mouse layout_file="..\..\secret"/><mouse layout_file="C:\x"/><mouse layout_file="\\host\share"/>
        <mouse layout_file="Q770_M650"/>
      </device.info></config>)"),
                                   file));
    // Only the file name is dropped, not the device. The three rejected forms climb to a parent
    // folder, name a drive and name a network share.
    ASSERT_EQ(file.devices.size(), 4u);
    EXPECT_TRUE(file.devices[0].layout_file.IsEmpty());
    EXPECT_TRUE(file.devices[1].layout_file.IsEmpty());
    EXPECT_TRUE(file.devices[2].layout_file.IsEmpty());
    EXPECT_EQ(file.devices[3].layout_file, L"Q770_M650");
}

using DeviceLayoutFileTest = DescriptionFileTest;

// Holds both a mouse part and a Keyboard element, so that one text can be read both ways and show
// which part each kind of device takes. The second button has a rect without "#", and the last
// three have none at all.
constexpr char kMouseLayout[] = R"(<device.info>
    <function value="0"/>
    <firmware url="https://u/f/" file="M_Update.exe" version="108"/>
    <light default_mode="4" default_brightness="3" default_speed="2" brightness_max="4" speed_max="5"
           rgb_keyboard="1" show_sleeptime="1">
      <info name="409" mode="1" attribute="0"/><info name="400" mode="2" attribute="33"/>
      <info name="401" mode="3" attribute="67"/>
    </light>
    <mouse_image file_name="m.png"/>
    <mouse_key>
      <key name="860" key_value="208" direction="0" rect="120#300#45" func_desc="820" func_type="5" func_value="208"/>
      <key name="861" key_value="209" direction="1" rect="45" func_desc="821" func_type="5" func_value="209"/>
      <key name="862" key_value="210"/><key name="863" key_value="211"/><key name="864" key_value="212"/>
    </mouse_key>
    <Keyboard xpos="1" ypos="2" width="3" height="4" image="k.png"/>
  </device.info>)";

TEST_F(DeviceLayoutFileTest, AMouseLayoutGivesItsLightModesAndButtons)
{
    DeviceLayout layout;
    // The second argument chooses the part to read: true for a mouse, false for a keyboard. The
    // function, firmware and light elements do not depend on it.
    ASSERT_TRUE(ReadDeviceLayoutFile(Write(kMouseLayout), true, layout));
    EXPECT_EQ(layout.function, 0);
    EXPECT_EQ(layout.firmwareUrl, L"https://u/f/");
    EXPECT_EQ(layout.firmwareFile, L"M_Update.exe");
    EXPECT_EQ(layout.firmwareVersion, L"108");
    EXPECT_TRUE(layout.hasLight);
    EXPECT_EQ(layout.defaultMode, 4);
    EXPECT_EQ(layout.defaultBrightness, 3);
    EXPECT_EQ(layout.brightnessMax, 4);
    EXPECT_EQ(layout.speedMax, 5);
    EXPECT_TRUE(layout.rgbKeyboard);
    EXPECT_TRUE(layout.showSleepTime);
    ASSERT_EQ(layout.lightModes.size(), 3u);
    EXPECT_EQ(layout.lightModes[1].name, L"400");
    EXPECT_EQ(layout.lightModes[1].mode, 2);
    EXPECT_EQ(layout.lightModes[1].attribute, 33);
    EXPECT_EQ(layout.mouseImage, L"m.png");
    ASSERT_EQ(layout.mouseKeys.size(), 5u);
    const LayoutMouseKey& first = layout.mouseKeys[0];
    EXPECT_EQ(first.name, L"860");
    EXPECT_EQ(first.keyValue, 208);
    // A button's rect is three numbers, not four: "120#300#45" gives a, b and c in that order.
    EXPECT_EQ(first.a, 120);
    EXPECT_EQ(first.b, 300);
    EXPECT_EQ(first.c, 45);
    EXPECT_EQ(first.funcDesc, L"820");
    EXPECT_EQ(first.funcType, 5);
    EXPECT_EQ(first.funcValue, 208);
    // A rect without "#": the whole text is the third number.
    EXPECT_EQ(layout.mouseKeys[1].a, 0);
    EXPECT_EQ(layout.mouseKeys[1].b, 0);
    EXPECT_EQ(layout.mouseKeys[1].c, 45);
    EXPECT_EQ(layout.mouseKeys[1].direction, 1);
    // The keyboard part is not a mouse's.
    EXPECT_FALSE(layout.hasKeyboard);
}

TEST_F(DeviceLayoutFileTest, TheSameFileReadForAKeyboardStopsAfterTheLightModes)
{
    DeviceLayout layout;
    ASSERT_TRUE(ReadDeviceLayoutFile(Write(kMouseLayout), false, layout));
    EXPECT_EQ(layout.lightModes.size(), 3u);
    EXPECT_TRUE(layout.mouseImage.IsEmpty());
    EXPECT_TRUE(layout.mouseKeys.empty());
    EXPECT_TRUE(layout.hasKeyboard);
    // The element gives a position and a size, but CRect takes edges: right is 1 + 3 = 4 and
    // bottom is 2 + 4 = 6.
    EXPECT_EQ(layout.keyboardRect, CRect(1, 2, 4, 6));
    EXPECT_EQ(layout.keyboardImage, L"k.png");
    EXPECT_TRUE(layout.keys.empty());
}

TEST_F(DeviceLayoutFileTest, AKeyboardLayoutGivesItsPictureAndKeys)
{
    DeviceLayout layout;
    ASSERT_TRUE(ReadDeviceLayoutFile(Write(R"(<device.info>
        <Keyboard xpos="362" ypos="130" width="818" height="277" image="q.png">
          <KeyItems>
            <key code="1e" name="1" desc="One" rect="10#20#30#40" icon="x.png"/>
            <key code="0x1E" name="1b" rect="10#20"/>
            <key code="29" name="Esc" desc="Escape" rect="19#40#34#34"/>
          </KeyItems>
        </Keyboard>
        <light default_mode="3"><info name="400" mode="1" attribute="1"/></light>
      </device.info>)"),
                                     false, layout));
    // The text has no function element, so the field holds the default constant. Code that reads
    // it cannot tell this from a file that states the same value.
    EXPECT_EQ(layout.function, DeviceLayout::kDefaultFunction);
    // The light element stands after the Keyboard here and before it in the mouse layout; both
    // orders are read.
    EXPECT_TRUE(layout.hasLight);
    // 362 + 818 = 1180 and 130 + 277 = 407.
    EXPECT_EQ(layout.keyboardRect, CRect(362, 130, 1180, 407));
    // The first two keys have the same code, 0x1E, and both are kept: duplicates are neither
    // merged nor rejected.
    ASSERT_EQ(layout.keys.size(), 3u);
    // Key codes are hexadecimal with or without a prefix, so "1e" is 30.
    EXPECT_EQ(layout.keys[0].code, 30u);
    EXPECT_EQ(layout.keys[0].desc, L"One");
    EXPECT_EQ(layout.keys[0].rect, CRect(10, 20, 40, 60));
    EXPECT_EQ(layout.keys[1].code, 30u);
    // "10#20" has one "#". The 10 is the left edge and the rest, 20, goes to the last number, the
    // height. Top and width stay 0, which gives the edges 10, 0, 10, 20.
    EXPECT_EQ(layout.keys[1].rect, CRect(10, 0, 10, 20));
    // "29" has only decimal digits but is read as hexadecimal too, giving 41.
    EXPECT_EQ(layout.keys[2].code, 0x29u);
}

TEST_F(DeviceLayoutFileTest, AKeyboardWithoutKeyItemsHasItsPictureAndNoKeys)
{
    DeviceLayout layout;
    ASSERT_TRUE(ReadDeviceLayoutFile(
        Write(R"(<device.info><Keyboard xpos="1" ypos="1" width="2" height="2" image="q.png"/></device.info>)"),
        false, layout));
    EXPECT_TRUE(layout.hasKeyboard);
    EXPECT_TRUE(layout.keys.empty());
}

TEST_F(DeviceLayoutFileTest, AMissingFileOrElementLeavesNothingOfAnEarlierRead)
{
    DeviceLayout layout;
    // Fills the layout first, so that anything the later reads fail to reset would show.
    ASSERT_TRUE(ReadDeviceLayoutFile(Write(kMouseLayout), true, layout));
    EXPECT_FALSE(ReadDeviceLayoutFile(dir.File(L"missing.xml").c_str(), true, layout));
    EXPECT_FALSE(layout.loaded);
    EXPECT_EQ(layout.function, DeviceLayout::kDefaultFunction);
    EXPECT_TRUE(layout.firmwareFile.IsEmpty());
    EXPECT_TRUE(layout.firmwareVersion.IsEmpty());
    EXPECT_TRUE(layout.lightModes.empty());
    EXPECT_TRUE(layout.mouseKeys.empty());

    // Filled again, because the failed read has just emptied the layout and the next check needs
    // old values to lose.
    ASSERT_TRUE(ReadDeviceLayoutFile(Write(kMouseLayout), true, layout));
    // Overwrites the file that was just read. This read succeeds, so the fields of missing
    // elements must be reset on success as well as on failure.
    ASSERT_TRUE(ReadDeviceLayoutFile(Write("<device.info><function value=\"5\"/></device.info>"), true, layout));
    EXPECT_EQ(layout.function, 5);
    EXPECT_FALSE(layout.hasLight);
    // The earlier file set this to 4; without a light element it has to go back to 0.
    EXPECT_EQ(layout.brightnessMax, 0);
    EXPECT_TRUE(layout.firmwareUrl.IsEmpty());
    EXPECT_TRUE(layout.mouseImage.IsEmpty());
    EXPECT_TRUE(layout.mouseKeys.empty());
}

TEST_F(DeviceLayoutFileTest, FileNamesOutsideTheirFoldersAreDropped)
{
    DeviceLayout mouse;
    ASSERT_TRUE(ReadDeviceLayoutFile(Write(R"(<device.info><firmware file="..\evil.exe"/>
        <mouse_image file_name="C:\pictures\m.png"/></device.info>)"),
                                     true, mouse));
    // The read as a whole succeeds; a name that fails the check is emptied and the rest of the
    // layout is kept. Code that uses these names has to expect empty ones.
    EXPECT_TRUE(mouse.firmwareFile.IsEmpty());
    EXPECT_TRUE(mouse.mouseImage.IsEmpty());
    DeviceLayout keyboard;
    ASSERT_TRUE(ReadDeviceLayoutFile(Write(R"(<device.info><Keyboard image="/etc/k.png"/></device.info>)"),
                                     false, keyboard));
    // The element counts as present even though its picture name was dropped and it has no
    // position or size.
    EXPECT_TRUE(keyboard.hasKeyboard);
    EXPECT_TRUE(keyboard.keyboardImage.IsEmpty());
}

// The four numbers are left, top, width and height. Each of the first three needs a "#" after it;
// when one is missing, the rest of the text becomes the last number and the numbers between stay
// 0.
TEST(ParseRectText, SplitsAtEachHashAndTakesTheRestWhenOneIsMissing)
{
    struct Case
    {
        const wchar_t* text;
        CRect rect;
    };
    // In "7" no "#" follows, so 7 is the height and the bottom edge. In "1#2#3#4#5" the last piece
    // is "4#5", which reads as 4, so the edges are 1, 2, 1 + 3 = 4 and 2 + 4 = 6.
    const Case cases[] = {
        {L"10#20#30#40", CRect(10, 20, 40, 60)},
        {L"10#20", CRect(10, 0, 10, 20)},
        {L"7", CRect(0, 0, 0, 7)},
        {L"", CRect(0, 0, 0, 0)},
        {L"1#2#3#4#5", CRect(1, 2, 4, 6)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRectText(c.text), c.rect) << testing::PrintToString(std::wstring(c.text));
    // The number of parts is an argument; three is the form that mouse buttons use.
    EXPECT_EQ(ParseHashNumbers(L"120#300#45", 3), (std::vector<int>{120, 300, 45}));
}

TEST(PlainFileName, AcceptsOnlyANameInsideItsFolder)
{
    struct Case
    {
        const wchar_t* name;
        bool plain;
    };
    // A slash, a backslash or a colon anywhere rejects the name. Dots matter only when they are
    // the whole name, so "..x" is accepted while "." and ".." are not.
    const Case cases[] = {
        {L"Q770_M650", true},      {L"m 1.png", true},  {L"..", false},      {L".", false},
        {L"", false},              {L"a\\b", false},    {L"a/b", false},     {L"..\\x", false},
        {L"C:x.exe", false},       {L"\\x", false},     {L"\\\\h\\s", false}, {L"..x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << testing::PrintToString(std::wstring(c.name));
    // Kept out of the table because the failure message there builds a std::wstring from the name,
    // which must not be null.
    EXPECT_FALSE(IsPlainFileName(nullptr));
}

} // namespace
