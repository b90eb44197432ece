// Every control of the macro, mouse key, DPI and mouse light pages at the
// place its page's layout table gives it in a 1200 x 720 window, the ones
// no sizing routine places included (they keep an empty rectangle).

#include <gtest/gtest.h>

#include "KeyboardDlg.h"
#include "MControl.h"
#include "Product.h"
#include "WaitFor.h"
#include "app/MainWindowTestSupport.h"

namespace {

struct Placement
{
    UINT id;
    CRect rect;
};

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

class PageLayoutTest : public ::testing::Test, public MainWindowDevices
{
protected:
    PageLayoutTest() : MainWindowDevices(false) {}

    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(nullptr, GetProductName(), 0x96000000, 0,
                               CRect(0, 0, KeyboardDlg::kWidth, KeyboardDlg::kHeight)));
        ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    }
    void TearDown() override { dlg.DestroyWindow(); }

    template <size_t N>
    void ExpectPlaced(const Placement (&page)[N])
    {
        for (const Placement& place : page) {
            MControl* control = dlg.GetControl(place.id);
            ASSERT_NE(control, nullptr) << "control " << place.id;
            const CRect rect = control->GetRect();
            EXPECT_EQ(rect, place.rect) << "control " << place.id << " at (" << rect.left << ", " << rect.top
                                        << ", " << rect.right << ", " << rect.bottom << ")";
        }
    }
};

TEST_F(PageLayoutTest, TheMacroPageStandsAsItsTableSays) { ExpectPlaced(kMacroPage); }
TEST_F(PageLayoutTest, TheMouseKeyPageStandsAsItsTableSays) { ExpectPlaced(kMouseKeyPage); }
TEST_F(PageLayoutTest, TheDpiPageStandsAsItsTableSays) { ExpectPlaced(kDpiPage); }
TEST_F(PageLayoutTest, TheMouseLightPageStandsAsItsTableSays) { ExpectPlaced(kMouseLightPage); }

} // namespace
