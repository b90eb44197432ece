// Loading the remap table: the driver requests, the monitor thread and the
// remap map, against the stand-in driver.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FilterDriverSim.h"
#include "RemapTable.h"
#include "RemapTestSupport.h"
#include "SimClock.h"

using HidUsbFilter::KeyMonitor;

namespace {

// Checks what a load of key rows sends to the driver, leaves in the map and does to the monitor.
// Load stops the monitor, puts the rows on the heap and hands them to ApplyRemapRows; the tests
// then compare the driver's request log, the map and the running state with the rows. The log is
// static state shared by the tests, so the fixture resets it before and after each one. The key
// request comes from the monitor's own thread, so tests wait for it before they read a complete
// log.
struct Row {
    int keyCode;
    int macroType;
    int macroValue;
};

// The caller owns the returned rows: either a load takes them out of the list or DeleteRows must
// free them.
std::vector<KeyMacroRow*> MakeRows(const std::vector<Row>& rows)
{
    std::vector<KeyMacroRow*> out;
    for (const Row& r : rows) {
        auto* row = new KeyMacroRow;
        row->key_code = r.keyCode;
        row->macro_type = r.macroType;
        row->macro_value = r.macroValue;
        out.push_back(row);
    }
    return out;
}

struct Listener {
    int OnKey(int, int, bool) { return 0; }
};

class RemapTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FilterDriverSim::Reset();
        SimClockReset();
        m_monitor.AddProxy(&m_listener, &Listener::OnKey);
        m_monitor.Device().Open();
    }
    void TearDown() override
    {
        m_monitor.Stop();
        FilterDriverSim::Reset();
    }

    // What the main window's table load does with the key rows.
    void Load(const std::vector<Row>& rows)
    {
        StopKeyRemap(m_monitor);
        std::vector<KeyMacroRow*> keyRows = MakeRows(rows);
        ApplyRemapRows(m_monitor, m_map, keyRows);
        EXPECT_TRUE(keyRows.empty());
    }

    Listener m_listener;
    KeyMonitor m_monitor;
    RemapMap m_map;
};

TEST_F(RemapTableTest, RowsGiveTheTableTheStartCodesAndARunningMonitor)
{
    Load({{0x04, 2, 0x05}, {0x1D, 7, 1}, {0x3A, 0, 0}, {0x0104, 3, 9}});
    ASSERT_TRUE(m_monitor.IsRunning());
    // The key request is the last of the five expected below and comes from the monitor thread;
    // without this wait the log could be read one entry short.
    ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));

    EXPECT_EQ(FilterDriverSim::RequestTexts(),
              (std::vector<std::string>{"rw clear", "rw table 0004 001D 003A 0104", "rw start 226008",
                                        "rw start 22600C", "rw key event"}));
    // The table bytes: {key code low, high, 7, 0x02} per row, the rest zero.
    std::vector<unsigned char> table(1024, 0);
    // Key codes go in low byte first, so 0x0104 becomes 0x04, 0x01. Macro type and value leave no
    // trace in an entry, and the row with type 0 is listed like the others.
    const unsigned char entries[] = {0x04, 0, 7, 2, 0x1D, 0, 7, 2, 0x3A, 0, 7, 2, 0x04, 0x01, 7, 2};
    std::copy(std::begin(entries), std::end(entries), table.begin());
    EXPECT_EQ(FilterDriverSim::Requests()[1].input, table);
    EXPECT_EQ(FilterDriverSim::Requests()[0].input, std::vector<unsigned char>(256, 0));
    for (const auto& request : FilterDriverSim::Requests())
        EXPECT_EQ(request.handle, "rw");
}

TEST_F(RemapTableTest, ReloadingStopsTheMonitorBeforeEachChange)
{
    Load({{0x04, 2, 0x05}});
    ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
    Load({{0x05, 2, 0x06}, {0x06, 5, 1}});
    ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));

    const auto requests = FilterDriverSim::Requests();
    std::vector<std::string> texts;
    for (const auto& request : requests) {
        texts.push_back(request.Text());
        // No table or start request reaches the driver while the monitor
        // still waits for a key.
        if (request.code != HidUsbFilter::kRequestNextKeyEvent) {
            EXPECT_EQ(request.heldKeyRequests, 0) << request.Text();
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"rw clear", "rw table 0004", "rw start 226008", "rw start 22600C",
                                               "rw key event", "rw clear", "rw table 0005 0006",
                                               "rw start 226008", "rw start 22600C", "rw key event"}));
}

TEST_F(RemapTableTest, NoRowsLeaveTheTableClearedAndNoThread)
{
    Load({{0x04, 2, 0x05}});
    ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
    Load({});
    EXPECT_FALSE(m_monitor.IsRunning());
    EXPECT_TRUE(m_map.empty());
    EXPECT_EQ(FilterDriverSim::PendingKeyRequests(), 0);
    const auto texts = FilterDriverSim::RequestTexts();
    ASSERT_FALSE(texts.empty());
    // With no rows the clear is the last request: no table and no start code follow it.
    EXPECT_EQ(texts.back(), "rw clear");
}

TEST_F(RemapTableTest, TheMapHoldsTheLastRowOfEachKey)
{
    // Key 0x04 comes twice, so three rows give two map entries, and type 5 with value 2 replaces
    // type 2 with value 5.
    Load({{0x04, 2, 0x05}, {0x1D, 7, 1}, {0x04, 5, 2}});
    ASSERT_EQ(m_map.size(), 2u);
    EXPECT_EQ(m_map.at(0x04)->macro_type, 5);
    EXPECT_EQ(m_map.at(0x04)->macro_value, 2);
    EXPECT_EQ(m_map.at(0x1D)->macro_type, 7);
    // Both rows of key 0x04 are still listed in the driver table.
    EXPECT_EQ(FilterDriverSim::RequestTexts()[1], "rw table 0004 001D 0004");
}

TEST_F(RemapTableTest, RowsPastTheTablesRoomAreLeftOutOfIt)
{
    std::vector<Row> rows;
    for (int i = 0; i < 300; ++i)
        rows.push_back({i + 1, 2, 4});
    std::vector<KeyMacroRow*> keyRows = MakeRows(rows);
    unsigned char table[1024];
    // An entry takes 4 bytes, so 1024 bytes hold 256 of the 300 rows. The last one starts at byte
    // 255 * 4 = 1020 and holds key 256, stored as 0x00, 0x01.
    EXPECT_EQ(BuildRemapTable(keyRows, table), 256);
    EXPECT_EQ(table[1020] | (table[1021] << 8), 256);
    EXPECT_EQ(table[1022], 7);
    DeleteRows(keyRows);
}

TEST_F(RemapTableTest, WithTheDriverMissingNothingIsDeliveredAndNoThreadStarts)
{
    // SetUp has already opened the device, so it is opened again once the driver is gone.
    m_monitor.Stop();
    FilterDriverSim::Reset(false);
    m_monitor.Device().Open();
    ExpectFinishes("table load", [&] { Load({{0x04, 2, 0x05}}); });
    EXPECT_TRUE(FilterDriverSim::Requests().empty());
    EXPECT_FALSE(m_monitor.IsRunning());
    EXPECT_EQ(m_map.size(), 1u);  // the map still describes the rows
}

}  // namespace
