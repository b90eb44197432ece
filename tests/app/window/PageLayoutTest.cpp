// Every control of the macro, mouse key, DPI and mouse light pages at the
// place its page's layout table gives it in a 1200 x 720 window (the ones no
// sizing routine places keep an empty rectangle), and made as the table says.

#include <gtest/gtest.h>

#include <iterator>

#include "CArea.h"
#include "CCheckButton.h"
#include "CColorButton.h"
#include "CImageButton.h"
#include "CRadioButton.h"
#include "CRecordList.h"
#include "CirclePalette.h"
#include "DListBox.h"
#include "DPIControl.h"
#include "MButton.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MSlider.h"
#include "MText.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "MouseLight.h"
#include "KeyboardCtrl.h"
#include "KeyboardDlg.h"
#include "UpgradeButton.h"
#include "LanguageText.h"
#include "MControl.h"
#include "MControlFont.h"
#include "Product.h"
#include "WaitFor.h"
#include "TestLanguageFiles.h"
#include "app/MainWindowTestSupport.h"

namespace {

// One expected position, keyed by control id. The rectangle holds left, top, right and bottom
// edges, not a width and height: control 87 at {60, 60, 240, 90} is 180 wide and 30 high.
struct Placement
{
    // The number handed to GetControl, so the order of rows within a table has no effect on the
    // result.
    UINT id;
    // Compared edge by edge with what GetRect returns, so a shift of a single pixel fails the row.
    CRect rect;
};

// Stands above the tables because they copy it while they are initialised, and objects in one file
// are initialised in order of definition. The comparison is exact, so a control expected here must
// report 0, 0, 0, 0; an empty rectangle elsewhere, such as 5, 5, 5, 5, would not match.
const CRect kNotPlaced(0, 0, 0, 0);

// The macro page, shared by both tab sets.
const Placement kMacroPage[] = {
    {86, {60, 90, 330, 719}},     {87, {60, 60, 240, 90}},       {88, {60, 90, 330, 719}},
    {89, kNotPlaced},             {90, kNotPlaced},              {91, kNotPlaced},
    {92, kNotPlaced},             {93, kNotPlaced},              {94, kNotPlaced},
    {95, kNotPlaced},             {96, kNotPlaced},              {97, kNotPlaced},
    {98, {350, 150, 460, 185}},   {99, {470, 150, 580, 185}},    {101, {350, 195, 460, 230}},
    {102, {470, 195, 580, 230}},  {103, {590, 150, 700, 185}},   {104, {510, 295, 570, 325}},
    {105, {350, 295, 510, 325}},  {106, {350, 345, 550, 375}},   {107, {350, 380, 550, 410}},
    {108, {350, 415, 550, 445}},  {109, {350, 450, 550, 480}},   {110, {350, 485, 550, 515}},
    {111, {350, 520, 550, 550}},  {112, {510, 415, 570, 445}},   {113, {570, 415, 610, 445}},
    {114, {890, 660, 1010, 690}}, {115, {890, 660, 1010, 690}},  {116, {720, 150, 1140, 640}},
    {117, {720, 120, 880, 150}},  {118, kNotPlaced},             {119, {1090, 120, 1110, 140}},
    {120, {1120, 120, 1140, 140}}, {121, {1060, 120, 1080, 140}}, {122, {720, 150, 1140, 180}},
    {123, {720, 150, 880, 180}},  {124, {900, 150, 1000, 180}},  {125, {1020, 150, 1140, 180}},
    {126, {720, 180, 1140, 640}}, {127, {1020, 660, 1140, 690}},
};

// The mouse key page.
const Placement kMouseKeyPage[] = {
    {509, {90, 55, 120, 85}},     {510, {140, 55, 170, 85}},     {511, {60, 90, 330, 719}},
    {512, {60, 90, 330, 719}},    {514, {350, 430, 1199, 719}},  {515, {400, 430, 580, 460}},
    {516, {400, 460, 660, 710}},  {517, {550, 60, 1050, 420}},   {518, {700, 470, 880, 500}},
    {519, {700, 500, 960, 530}},  {520, {700, 550, 960, 580}},   {521, {700, 550, 960, 580}},
    {522, {860, 655, 960, 685}},
};

// The DPI and pointer page (the first of its two controls 543 is the DPI title).
const Placement kDpiPage[] = {
    {523, {60, 60, 330, 719}},    {524, {80, 120, 280, 150}},    {525, {80, 150, 280, 186}},
    {526, {80, 186, 280, 222}},   {527, {80, 222, 280, 258}},    {528, kNotPlaced},
    {529, {80, 320, 280, 350}},   {530, {80, 350, 280, 380}},    {531, {280, 350, 310, 380}},
    {532, {80, 385, 334, 415}},   {533, {80, 440, 280, 470}},    {534, {80, 470, 280, 500}},
    {535, {280, 470, 310, 500}},  {536, {80, 505, 280, 535}},    {537, {80, 560, 280, 590}},
    {538, {80, 590, 280, 620}},   {539, {280, 590, 315, 620}},   {540, kNotPlaced},
    {541, kNotPlaced},            {542, {350, 450, 1199, 719}},  {543, {380, 460, 580, 490}},
    {544, {420, 500, 580, 560}},  {545, {600, 500, 760, 560}},   {546, {780, 500, 940, 560}},
    {547, {420, 560, 580, 620}},  {548, {600, 560, 760, 620}},   {549, {780, 560, 940, 620}},
    {550, kNotPlaced},            {551, {460, 640, 880, 670}},   {552, {420, 640, 460, 670}},
};

// The mouse light page.
const Placement kMouseLightPage[] = {
    {554, {60, 60, 330, 719}},    {555, {60, 60, 330, 719}},     {556, {600, 50, 900, 450}},
    {557, kNotPlaced},            {558, {400, 470, 560, 500}},   {559, {402, 500, 638, 550}},
    {560, {400, 550, 560, 580}},  {561, {402, 580, 638, 630}},   {562, {400, 630, 560, 660}},
    {563, {465, 660, 495, 690}},  {564, {545, 660, 575, 690}},   {565, {700, 500, 831, 631}},
    {566, {850, 500, 880, 530}},  {567, {850, 543, 880, 573}},   {568, {850, 586, 880, 616}},
    {569, {880, 500, 940, 530}},  {570, {880, 543, 940, 573}},   {571, {880, 586, 940, 616}},
    {572, {700, 520, 732, 552}},  {573, {739, 520, 771, 552}},   {574, {778, 520, 810, 552}},
    {575, {817, 520, 849, 552}},  {576, {856, 520, 888, 552}},   {577, {895, 520, 927, 552}},
    {578, {934, 520, 966, 552}},  {579, {973, 520, 1005, 552}},  {580, {700, 470, 800, 490}},
    {581, {700, 530, 800, 550}},  {582, {700, 590, 800, 610}},   {583, {700, 650, 800, 670}},
    {584, {850, 470, 950, 490}},  {585, {850, 530, 950, 550}},   {586, {700, 490, 820, 522}},
    {587, {700, 550, 820, 582}},  {588, {700, 610, 820, 642}},   {589, {700, 670, 820, 702}},
    {590, {850, 490, 970, 522}},  {591, {850, 550, 970, 582}},   {592, {850, 585, 981, 716}},
    {593, {1000, 585, 1030, 615}}, {594, {1000, 628, 1030, 658}}, {595, {1000, 671, 1030, 701}},
    {596, {1030, 585, 1090, 615}}, {597, {1030, 628, 1090, 658}}, {598, {1030, 671, 1090, 701}},
    {599, {400, 470, 560, 500}},  {600, {400, 500, 638, 530}},   {601, {400, 550, 560, 580}},
    {602, {402, 580, 638, 630}},
};

// What each control of those pages is made as: its class, and the language
// text of its title or tooltip (0 for none) or the literal title the page
// gives it. Titles that the page reads from Windows or formats are left out.
struct Made
{
    // Looked up with GetControl like the ids of the placement tables. The two kinds of table are
    // independent, so an id may stand in one and not in the other.
    UINT id;
    // Must be spelled exactly as one of the names IsOf compares with; it is plain text there, not
    // a type the compiler checks.
    const wchar_t* className;
    // Language text id that the title must come from. With 0 the title is not compared with a
    // language text, though the literal below may still be checked.
    int titleText;
    // Language text id that the tooltip must come from. With 0 the tooltip is not looked at, so an
    // unexpected tooltip goes unnoticed.
    int tooltipText;
    // nullptr and L"" differ: nullptr skips the check, while L"" demands that the title is empty,
    // as for the edits 94 and 95.
    const wchar_t* title;
};

// Control 100 is listed here but has no row in kMacroPage, so its class and title are checked and
// its position is not. Rows such as 96 before 95 are harmless, since each is looked up by id.
const Made kMacroPageMade[] = {
    {86, L"CArea", 0, 0, nullptr},
    {87, L"MText", 300, 0, nullptr},
    {88, L"DListBox", 0, 0, nullptr},
    {89, L"MText", 301, 0, nullptr},
    {90, L"MComboBox", 0, 0, nullptr},
    {91, L"CRadioButton", 304, 0, nullptr},
    {92, L"CRadioButton", 305, 0, nullptr},
    {93, L"CRadioButton", 306, 0, nullptr},
    {94, L"MEdit", 0, 0, L""},
    {96, L"MComboBox", 0, 0, nullptr},
    {95, L"MEdit", 0, 0, L""},
    {97, L"MButton", 310, 0, nullptr},
    {98, L"MButton", 311, 0, nullptr},
    {99, L"MButton", 312, 0, nullptr},
    {100, L"MButton", 31, 0, nullptr},
    {101, L"MButton", 26, 0, nullptr},
    {102, L"MButton", 27, 0, nullptr},
    {103, L"MButton", 33, 0, nullptr},
    {105, L"MText", 316, 0, nullptr},
    {104, L"MEdit", 0, 0, L"1"},
    {106, L"CRadioButton", 317, 0, nullptr},
    {107, L"CRadioButton", 318, 0, nullptr},
    {108, L"CRadioButton", 319, 0, nullptr},
    {109, L"CRadioButton", 342, 0, nullptr},
    {110, L"CRadioButton", 343, 0, nullptr},
    {111, L"CRadioButton", 344, 0, nullptr},
    {112, L"MEdit", 0, 0, L"10"},
    {113, L"MText", 320, 0, nullptr},
    {114, L"MButton", 321, 0, nullptr},
    {115, L"MButton", 322, 0, nullptr},
    {117, L"MText", 323, 0, nullptr},
    {118, L"CImageButton", 0, 325, nullptr},
    {119, L"CImageButton", 0, 326, nullptr},
    {120, L"CImageButton", 0, 327, nullptr},
    {121, L"CImageButton", 0, 312, nullptr},
    {116, L"CArea", 0, 0, nullptr},
    {122, L"CArea", 0, 0, nullptr},
    {123, L"MText", 335, 0, nullptr},
    {124, L"MText", 336, 0, nullptr},
    {125, L"MText", 337, 0, nullptr},
    {126, L"CRecordList", 0, 0, nullptr},
    {127, L"MButton", 329, 0, nullptr}
};

// Controls 506 to 508 have rows here but none in kMouseKeyPage, so they are checked for class and
// tooltip only. The image buttons carry their text id in the tooltip column, with 0 as title.
const Made kMouseKeyPageMade[] = {
    {506, L"CImageButton", 0, 28, nullptr},
    {507, L"CImageButton", 0, 30, nullptr},
    {508, L"CImageButton", 0, 29, nullptr},
    {509, L"CImageButton", 0, 26, nullptr},
    {510, L"CImageButton", 0, 27, nullptr},
    {511, L"CArea", 0, 0, nullptr},
    {512, L"DListBox", 0, 0, nullptr},
    {514, L"CArea", 0, 0, nullptr},
    {515, L"MText", 830, 0, nullptr},
    {516, L"MouseKeyCtrl", 0, 0, nullptr},
    {517, L"MouseCtrl", 0, 0, nullptr},
    {518, L"MText", 831, 0, nullptr},
    {519, L"MComboBox", 0, 0, nullptr},
    {520, L"MComboBox", 0, 0, nullptr},
    {521, L"MEdit", 0, 0, nullptr},
    {522, L"MButton", 22, 0, nullptr}
};

// The polling rates and the DPI stages have literal titles, so they do not depend on the language
// files. The labels 531, 535, 539 and 543 have neither a text id nor a literal and are checked for
// their class alone.
const Made kDpiPageMade[] = {
    {523, L"CArea", 0, 0, nullptr},
    {524, L"MText", 802, 0, nullptr},
    {525, L"CRadioButton", 0, 0, L"1000Hz/1000Hz"},
    {526, L"CRadioButton", 0, 0, L"4000Hz/2000Hz"},
    {527, L"CRadioButton", 0, 0, L"8000Hz/4000Hz"},
    {528, L"CRadioButton", 0, 0, L"1000Hz"},
    {542, L"CArea", 0, 0, nullptr},
    {543, L"MText", 0, 0, nullptr},
    {544, L"DPIControl", 0, 0, L"DPI 1"},
    {545, L"DPIControl", 0, 0, L"DPI 2"},
    {546, L"DPIControl", 0, 0, L"DPI 3"},
    {547, L"DPIControl", 0, 0, L"DPI 4"},
    {548, L"DPIControl", 0, 0, L"DPI 5"},
    {549, L"DPIControl", 0, 0, L"DPI 6"},
    {550, L"DPIControl", 0, 0, L"DPI 7"},
    {551, L"MSlider", 0, 0, nullptr},
    {552, L"MText", 0, 0, L"50"},
    {540, L"MText", 89, 0, nullptr},
    {541, L"MSlider", 0, 0, nullptr},
    {529, L"MText", 807, 0, nullptr},
    {530, L"MSlider", 0, 0, nullptr},
    {531, L"MText", 0, 0, nullptr},
    {532, L"CCheckButton", 808, 0, nullptr},
    {533, L"MText", 809, 0, nullptr},
    {534, L"MSlider", 0, 0, nullptr},
    {535, L"MText", 0, 0, nullptr},
    {536, L"CCheckButton", 810, 0, nullptr},
    {537, L"MText", 811, 0, nullptr},
    {538, L"MSlider", 0, 0, nullptr},
    {539, L"MText", 0, 0, nullptr}
};

// The colour edits 569 to 571 and 596 to 598 must start empty, which L"" states. The radio buttons
// 563 and 564 have nullptr instead, so whatever title they have is accepted.
const Made kMouseLightPageMade[] = {
    {554, L"CArea", 0, 0, nullptr},
    {555, L"DListBox", 0, 0, nullptr},
    {556, L"MouseLight", 0, 0, nullptr},
    {557, L"CArea", 0, 0, nullptr},
    {558, L"MText", 82, 0, nullptr},
    {559, L"MSlider", 0, 0, nullptr},
    {560, L"MText", 83, 0, nullptr},
    {561, L"MSlider", 0, 0, nullptr},
    {562, L"MText", 85, 0, nullptr},
    {563, L"CRadioButton", 0, 0, nullptr},
    {564, L"CRadioButton", 0, 0, nullptr},
    {565, L"CirclePalette", 0, 0, nullptr},
    {566, L"MText", 0, 0, L"R:"},
    {567, L"MText", 0, 0, L"G:"},
    {568, L"MText", 0, 0, L"B:"},
    {569, L"MEdit", 0, 0, L""},
    {570, L"MEdit", 0, 0, L""},
    {571, L"MEdit", 0, 0, L""},
    {572, L"CColorButton", 0, 0, nullptr},
    {573, L"CColorButton", 0, 0, nullptr},
    {574, L"CColorButton", 0, 0, nullptr},
    {575, L"CColorButton", 0, 0, nullptr},
    {576, L"CColorButton", 0, 0, nullptr},
    {577, L"CColorButton", 0, 0, nullptr},
    {578, L"CColorButton", 0, 0, nullptr},
    {579, L"CColorButton", 0, 0, nullptr},
    {580, L"MText", 850, 0, nullptr},
    {581, L"MText", 851, 0, nullptr},
    {582, L"MText", 852, 0, nullptr},
    {583, L"MText", 853, 0, nullptr},
    {584, L"MText", 854, 0, nullptr},
    {585, L"MText", 855, 0, nullptr},
    {586, L"CColorButton", 0, 0, nullptr},
    {587, L"CColorButton", 0, 0, nullptr},
    {588, L"CColorButton", 0, 0, nullptr},
    {589, L"CColorButton", 0, 0, nullptr},
    {590, L"CColorButton", 0, 0, nullptr},
    {591, L"CColorButton", 0, 0, nullptr},
    {592, L"CirclePalette", 0, 0, nullptr},
    {593, L"MText", 0, 0, L"R:"},
    {594, L"MText", 0, 0, L"G:"},
    {595, L"MText", 0, 0, L"B:"},
    {596, L"MEdit", 0, 0, L""},
    {597, L"MEdit", 0, 0, L""},
    {598, L"MEdit", 0, 0, L""},
    {599, L"MText", 920, 0, nullptr},
    {600, L"MComboBox", 0, 0, nullptr},
    {601, L"MText", 921, 0, nullptr},
    {602, L"MSlider", 0, 0, nullptr}
};

// Whether the control is of the class named (or derived from it).
bool IsOf(MControl* control, const wchar_t* name)
{
    // Wrapping the name in a CString makes the comparisons below compare characters; two wchar_t
    // pointers would compare addresses.
    const CString n(name);
    // Each branch asks dynamic_cast, which also succeeds for a derived class, so a match means "at
    // least this class". The name alone selects the branch, so their order does not matter. A new
    // class name in the tables needs a branch here and the header of its class, since the cast
    // needs the full type.
    if (n == L"CArea")
        return dynamic_cast<CArea*>(control) != nullptr;
    if (n == L"MText")
        return dynamic_cast<MText*>(control) != nullptr;
    if (n == L"DListBox")
        return dynamic_cast<DListBox*>(control) != nullptr;
    if (n == L"MComboBox")
        return dynamic_cast<MComboBox*>(control) != nullptr;
    if (n == L"CRadioButton")
        return dynamic_cast<CRadioButton*>(control) != nullptr;
    if (n == L"MEdit")
        return dynamic_cast<MEdit*>(control) != nullptr;
    if (n == L"MButton")
        return dynamic_cast<MButton*>(control) != nullptr;
    if (n == L"CImageButton")
        return dynamic_cast<CImageButton*>(control) != nullptr;
    if (n == L"CRecordList")
        return dynamic_cast<CRecordList*>(control) != nullptr;
    if (n == L"MouseKeyCtrl")
        return dynamic_cast<MouseKeyCtrl*>(control) != nullptr;
    if (n == L"MouseCtrl")
        return dynamic_cast<MouseCtrl*>(control) != nullptr;
    if (n == L"DPIControl")
        return dynamic_cast<DPIControl*>(control) != nullptr;
    if (n == L"MSlider")
        return dynamic_cast<MSlider*>(control) != nullptr;
    if (n == L"CCheckButton")
        return dynamic_cast<CCheckButton*>(control) != nullptr;
    if (n == L"MouseLight")
        return dynamic_cast<MouseLight*>(control) != nullptr;
    if (n == L"CirclePalette")
        return dynamic_cast<CirclePalette*>(control) != nullptr;
    if (n == L"CColorButton")
        return dynamic_cast<CColorButton*>(control) != nullptr;
    // A name without a branch counts as a mismatch, so a misspelt class name in a table fails its
    // row instead of passing unchecked.
    return false;
}

// A text of its own for every id the tables name, so that a title from the
// wrong id shows.
std::wstring TextsOfTheTables()
{
    // Builds lines of the form id=text, each ended by a carriage return and line feed. Id 300
    // gives "300=Text 300", and Text(300) in the fixture then expects "Text 300", so the two
    // formats must be changed together.
    std::wstring texts;
    // Id 0 means "no text" in the tables and must not become a line. Ids that occur twice are
    // added twice, which does no harm because both lines are identical: 26 is the title of macro
    // button 101 and the tooltip of mouse key button 509.
    auto add = [&texts](int id) {
        if (id)
            texts += std::to_wstring(id) + L"=Text " + std::to_wstring(id) + L"\r\n";
    };
    for (const Made& made : kMacroPageMade) { add(made.titleText); add(made.tooltipText); }
    for (const Made& made : kMouseKeyPageMade) { add(made.titleText); add(made.tooltipText); }
    for (const Made& made : kDpiPageMade) { add(made.titleText); add(made.tooltipText); }
    for (const Made& made : kMouseLightPageMade) { add(made.titleText); add(made.tooltipText); }
    // The settings pages have no Made table, so their texts are added as a range. The settings
    // test compares 150 to 153, 156 and 157 of these; a further text id in its rows must fall
    // inside this range or be added too.
    for (int id = 150; id <= 157; ++id)
        add(id);
    return texts;
}

// Creates the main window anew for each test and offers the two table checks. googletest runs the
// constructor, SetUp, the test body, TearDown and the destructor in that order, and the language
// texts rely on it.
class PageLayoutTest : public ::testing::Test, public MainWindowDevices
{
protected:
    // The device base is constructed before m_texts, as bases precede members. Both exist before
    // SetUp creates the window.
    PageLayoutTest() : MainWindowDevices(false), m_texts(TextsOfTheTables()) {}

    void SetUp() override
    {
        // The tables hold for exactly this window size. Panels that reach the right and bottom
        // edges end at 1199 and 719, one less than the 1200 x 720 client size, so another kWidth
        // or kHeight moves those expectations. A failed ASSERT here makes googletest skip the test
        // body.
        ASSERT_TRUE(dlg.Create(nullptr, GetProductName(), 0x96000000, 0,
                               CRect(0, 0, KeyboardDlg::kWidth, KeyboardDlg::kHeight)));
        // Pumps messages until Jobs() is empty, so that no test reads the controls while jobs are
        // still listed there. The wait is bounded by PumpUntil's default of 10000 ms, after which
        // SetUp fails instead of hanging.
        ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    }
    // Destroys the window while the language texts still exist, as members are destroyed after
    // TearDown.
    void TearDown() override { dlg.DestroyWindow(); }

    // The title or tooltip expected for a language text id, in the wording TextsOfTheTables
    // writes: 802 gives "Text 802".
    static CString Text(int id)
    {
        CString text;
        text.Format(L"Text %d", id);
        return text;
    }

    // Taking the table by reference to an array lets the compiler deduce its length N, so rows can
    // be added without keeping a count.
    template <size_t N>
    void ExpectPlaced(const Placement (&page)[N])
    {
        for (const Placement& place : page) {
            MControl* control = dlg.GetControl(place.id);
            // A missing control ends this function, because the next line dereferences the
            // pointer; the rows after it are then not checked. A wrong rectangle is an EXPECT and
            // lets the loop go on, so one run reports the misplaced controls together.
            ASSERT_NE(control, nullptr) << "control " << place.id;
            const CRect rect = control->GetRect();
            // The actual edges are written into the message so that they can be copied into the
            // table after an intended layout change. Only the position is compared, not visibility
            // or overlap: 86 and 88 both expect {60, 90, 330, 719}.
            EXPECT_EQ(rect, place.rect) << "control " << place.id << " at (" << rect.left << ", " << rect.top
                                        << ", " << rect.right << ", " << rect.bottom << ")";
        }
    }

    // Checks up to four things per row: the class, the title from a language text, the literal
    // title and the tooltip. Fields left at 0 or nullptr are skipped.
    template <size_t N>
    void ExpectMade(const Made (&page)[N])
    {
        for (const Made& made : page) {
            MControl* control = dlg.GetControl(made.id);
            ASSERT_NE(control, nullptr) << "control " << made.id;
            // Runs after the null check because a cast of a null pointer also yields null, which
            // would be reported as a wrong class rather than a missing control.
            EXPECT_TRUE(IsOf(control, made.className)) << "control " << made.id << " is no " << made.className;
            // Titles are read through MControlFont, and tooltips through MControl. The cast may
            // give null here without failing the row; it is an error only when the row expects a
            // title, which the two blocks below assert before they use the pointer.
            auto* font = dynamic_cast<MControlFont*>(control);
            if (made.titleText) {
                ASSERT_NE(font, nullptr) << "control " << made.id;
                // EXPECT_STREQ compares the characters. A title taken from the wrong id shows its
                // origin: if 105 were given text 317 instead of 316, the message would show "Text
                // 317" against "Text 316".
                EXPECT_STREQ(font->GetTitle().GetString(), Text(made.titleText).GetString()) << "control " << made.id;
            }
            // Tests the pointer, not the length, so an expected empty title is still compared.
            if (made.title) {
                ASSERT_NE(font, nullptr) << "control " << made.id;
                EXPECT_STREQ(font->GetTitle().GetString(), made.title) << "control " << made.id;
            }
            // Needs no MControlFont, so an image button can be checked even if it has no title.
            if (made.tooltipText)
                EXPECT_STREQ(control->GetTooltip(), Text(made.tooltipText).GetString())
                    << "control " << made.id;
        }
    }

    // Lives as long as the fixture object: present before the window is created and gone only
    // after it is destroyed.
    TestLanguageFiles m_texts;
};

// No page is selected first, here or in the tests below, so the rectangles must already be right
// in the window as SetUp leaves it.
TEST_F(PageLayoutTest, TheMacroPageStandsAsItsTableSays) { ExpectPlaced(kMacroPage); }
TEST_F(PageLayoutTest, TheMouseKeyPageStandsAsItsTableSays) { ExpectPlaced(kMouseKeyPage); }
TEST_F(PageLayoutTest, TheDpiPageStandsAsItsTableSays) { ExpectPlaced(kDpiPage); }
TEST_F(PageLayoutTest, TheMouseLightPageStandsAsItsTableSays) { ExpectPlaced(kMouseLightPage); }

// Reads titles and tooltips through the language texts as well as the classes, so a failure here
// can come from the text lookup although the control itself is right.
TEST_F(PageLayoutTest, TheMacroPagesControlsAreMadeAsItsTableSays) { ExpectMade(kMacroPageMade); }
TEST_F(PageLayoutTest, TheMouseKeyPagesControlsAreMadeAsItsTableSays) { ExpectMade(kMouseKeyPageMade); }
TEST_F(PageLayoutTest, TheDpiPagesControlsAreMadeAsItsTableSays) { ExpectMade(kDpiPageMade); }
TEST_F(PageLayoutTest, TheMouseLightPagesControlsAreMadeAsItsTableSays) { ExpectMade(kMouseLightPageMade); }

// Both settings pages: the same controls, the mouse page's a little wider
// and with a lower panel of its own; the keyboard page's picture is never
// placed.
TEST_F(PageLayoutTest, BothSettingsPagesStandAndAreMadeAsTheirTablesSay)
{
    // Rows hold the control itself instead of an id, since ConfigPage offers its controls as
    // pointers and both pages have the same set of members.
    struct Expected
    {
        MControl* control;
        CRect rect;
        // As in Made, 0 leaves the title unchecked; the panels and the language lists use it.
        int titleText;
    };
    // The pages are read after SetUp has created the window, and the array below copies their
    // pointers, so it must not be built earlier.
    const KeyboardDlg::ConfigPage& keyboard = dlg.m_keyboardConfig;
    const KeyboardDlg::ConfigPage& mouse = dlg.m_mouseConfig;
    // Rows 0 to 7 are the keyboard page and rows 8 to 16 the mouse page, which is how to read the
    // row number in a failure: row 13 is the mouse page's factoryReset. The mouse page's fields
    // end at 310 instead of 300 and its panel at 330 instead of 320.
    const Expected pages[] = {
        {keyboard.panel, {60, 60, 320, 719}, 0},         {keyboard.languageLabel, {80, 120, 180, 150}, 150},
        {keyboard.language, {80, 150, 300, 188}, 0},     {keyboard.autostart, {80, 200, 300, 238}, 151},
        {keyboard.resetKeys, kNotPlaced, 152},           {keyboard.factoryReset, {80, 360, 300, 396}, 153},
        {keyboard.checkUpdate, kNotPlaced, 156},         {keyboard.firmware, kNotPlaced, 157},
        {mouse.panel, {60, 60, 330, 719}, 0},            {mouse.languageLabel, {80, 120, 180, 150}, 150},
        {mouse.language, {80, 150, 310, 188}, 0},        {mouse.autostart, {80, 200, 310, 238}, 151},
        {mouse.resetKeys, kNotPlaced, 152},              {mouse.factoryReset, {80, 360, 310, 396}, 153},
        {mouse.checkUpdate, kNotPlaced, 156},            {mouse.firmware, kNotPlaced, 157},
        {mouse.lowerPanel, {350, 450, 1199, 719}, 0},
    };
    for (size_t i = 0; i < std::size(pages); ++i) {
        const Expected& expected = pages[i];
        // Stops the whole test at a missing control. Besides guarding GetRect, this is what gives
        // the null results of the mouse page's casts after the loop their meaning.
        ASSERT_NE(expected.control, nullptr) << "row " << i;
        EXPECT_EQ(expected.control->GetRect(), expected.rect) << "row " << i;
        if (expected.titleText) {
            auto* font = dynamic_cast<MControlFont*>(expected.control);
            ASSERT_NE(font, nullptr) << "row " << i;
            EXPECT_STREQ(font->GetTitle().GetString(), Text(expected.titleText).GetString()) << "row " << i;
        }
    }
    // The two pages differ in class here: the keyboard page uses UpgradeButton for both controls
    // and the mouse page must not. As the loop has shown that the mouse page's pointers are not
    // null, a null cast there means another class, not a missing control.
    EXPECT_NE(dynamic_cast<UpgradeButton*>(keyboard.checkUpdate), nullptr);
    EXPECT_NE(dynamic_cast<UpgradeButton*>(keyboard.firmware), nullptr);
    EXPECT_EQ(dynamic_cast<UpgradeButton*>(mouse.checkUpdate), nullptr);
    EXPECT_EQ(dynamic_cast<UpgradeButton*>(mouse.firmware), nullptr);
    // The lower panel belongs to the mouse page alone, which is why the keyboard page has no row
    // for it; such a row would fail the null check in the loop.
    EXPECT_EQ(keyboard.lowerPanel, nullptr);

    // The keyboard page's picture exists in the keyboard page only, unplaced.
    MControl* picture = dlg.GetControl(136);
    // Covers a missing control as well as a wrong class, since casting null gives null, and must
    // be an ASSERT because the next line dereferences picture.
    ASSERT_NE(dynamic_cast<KeyboardCtrl*>(picture), nullptr);
    EXPECT_EQ(picture->GetRect(), kNotPlaced);
}

} // namespace
