// Times the storage layer against the same statements run through the bare
// SQLite C interface, side by side, and prints the figures. Not a test: it
// never fails on speed.

#include <windows.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../tests/storage/TempFolder.h"
#include "BenchClock.h"
#include "CString.h"
#include "DeviceDataDB.h"
#include "Utf8Conversion.h"

namespace {

const int kRuns = 7;
const int kRows = 1000;
const int kReads = 50;   // a read takes about a millisecond: time several, answer one
// Without SQLITE_OPEN_CREATE, opening a missing file fails instead of leaving an empty database
// behind, so CountRecords cannot create what it is meant to check.
const int kOpenExisting = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
const int kOpenCreate = kOpenExisting | SQLITE_OPEN_CREATE;

// The statements the layer runs for these operations, repeated here for the
// bare side; the schema is the layer's own (DeviceDataDB::Schema).
const char kInsertRecord[] =
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) \t\t\t\t\t VALUES (?, ?, ?, ?, ?, ?);";
// BareRead takes the columns by position, so their order in the schema matters: record_id is 0,
// desc is 4, value is 5 and delay_time is 6.
const char kSelectRecords[] = "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC";
const char kUpdateConfig[] = "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?";

// A fresh folder with a db subfolder for one run; removed when it goes.
struct Folder
{
    // Must name the same file that the layer makes for Open(Path(), L"Bench"), because
    // CountRecords and BareConfig open the layer's database through it. SQLite takes the file name
    // as UTF-8.
    std::string File() const { return WideToUtf8(dir + L"db\\Bench_data_v6.db"); }
    const CString& Path() const { return dir.Path(); }
    TempFolder dir{L"db"};
};

// All rows belong to macro 1, so one read by that id returns the full set, and record_index rises
// with i, so ORDER BY keeps this order. For i = 27 the type is 2 + 1 = 3 and the value 0x41 + 1 =
// 0x42.
std::vector<MacroRecordRow> Records()
{
    std::vector<MacroRecordRow> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows[i].macro_id = 1;
        rows[i].type = 2 + (i & 1);
        rows[i].record_index = i;
        rows[i].value = 0x41 + i % 26;
        rows[i].delay_time = 20;
        rows[i].desc = L"\u6309\u952e A";
    }
    return rows;
}

sqlite3* BareOpen(const std::string& file, int flags)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = OFF; ", nullptr, nullptr, nullptr);
    return db;
}

void BareSchema(sqlite3* db)
{
    for (const char* sql : DeviceDataDB::Schema())
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// With prepare set, the statement passed in is ignored: st is a copy of the pointer, so the one
// prepared here stays local and is finalized before the return. Otherwise the caller's statement
// is used and then reset, ready for the next row.
void BareInsertRecord(sqlite3* db, sqlite3_stmt* st, const MacroRecordRow& row, bool prepare)
{
    std::string desc = WideToUtf8(row.desc);
    if (prepare)
        sqlite3_prepare_v2(db, kInsertRecord, -1, &st, nullptr);
    sqlite3_bind_int(st, 1, row.macro_id);
    sqlite3_bind_int(st, 2, row.type);
    sqlite3_bind_int(st, 3, row.record_index);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so desc has to live until the
    // step is done. A reset keeps the bindings, so a reused statement must be bound again before
    // its next step, as each call does here.
    sqlite3_bind_text(st, 4, desc.c_str(), static_cast<int>(desc.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 5, row.value);
    sqlite3_bind_int(st, 6, row.delay_time);
    sqlite3_step(st);
    if (prepare)
        sqlite3_finalize(st);
    else
        sqlite3_reset(st);
}

// One transaction spans the rows, so there is a single commit at END; without it SQLite would
// commit after each insert and the commits would swamp the cost being compared.
void BareInsertRecords(sqlite3* db, const std::vector<MacroRecordRow>& rows, bool prepareEach)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (!prepareEach)
        sqlite3_prepare_v2(db, kInsertRecord, -1, &st, nullptr);
    for (const MacroRecordRow& row : rows)
        BareInsertRecord(db, st, row, prepareEach);
    if (!prepareEach)
        sqlite3_finalize(st);
    sqlite3_exec(db, "END", nullptr, nullptr, nullptr);
}

// The layer's and the bare engine's form of one operation. Each does its
// set-up untimed, times the work and checks that the work was done, so that a
// broken side cannot look fast.
struct Scenario
{
    const char* name;
    std::function<double()> layer;
    std::function<double()> bare;
};

// The best run: the one least disturbed by whatever else the machine does.
double Best(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// Goes from true to false once and never back, so only the first failed check is printed; main
// turns it into the exit code.
bool g_ok = true;
void Expect(bool condition, const char* what)
{
    if (!condition && g_ok) {
        std::printf("check failed: %s\n", what);
        g_ok = false;
    }
}

// Gives -1 when the table is missing: the prepare then leaves st null, and stepping a null
// statement returns an error instead of a row. A result of 0 therefore proves that the table
// exists and is empty, which is how the two open scenarios check their schema.
int CountRecords(const std::string& file)
{
    sqlite3* db = BareOpen(file, kOpenExisting);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM t_macrorecord", -1, &st, nullptr);
    int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

double LayerCreateAndOpen()
{
    Folder folder;
    double start = NowMs();
    {
        DeviceDataDB db;
        db.Open(folder.Path(), L"Bench");      // creates the file and its schema
        db.m_db.Close();
        db.m_opened = false;
        db.Open(folder.Path(), L"Bench");      // opens the existing file
    }
    // The inner scope has ended by now, so destroying db is part of the time, as the last
    // sqlite3_close is on the bare side.
    double elapsed = NowMs() - start;
    Expect(CountRecords(folder.File()) == 0, "layer created the schema");
    return elapsed;
}

double BareCreateAndOpen()
{
    Folder folder;
    double start = NowMs();
    sqlite3* db = BareOpen(folder.File(), kOpenCreate);
    BareSchema(db);
    sqlite3_close(db);
    db = BareOpen(folder.File(), kOpenExisting);
    BareSchema(db);                          // the layer runs them on every open
    sqlite3_close(db);
    double elapsed = NowMs() - start;
    Expect(CountRecords(folder.File()) == 0, "bare created the schema");
    return elapsed;
}

double LayerInsert(const std::vector<MacroRecordRow>& rows)
{
    Folder folder;
    DeviceDataDB db;
    db.Open(folder.Path(), L"Bench");
    double start = NowMs();
    int stored = db.InsertMacroRecords(rows);
    double elapsed = NowMs() - start;
    Expect(stored == kRows, "layer stored every record");
    return elapsed;
}

// The clock covers only BareInsertRecords; opening, creating the schema and closing stay outside
// it. The connection is closed before the count, so a second connection reads the rows back from
// the file.
double BareInsert(const std::vector<MacroRecordRow>& rows, bool prepareEach)
{
    Folder folder;
    sqlite3* db = BareOpen(folder.File(), kOpenCreate);
    BareSchema(db);
    double start = NowMs();
    BareInsertRecords(db, rows, prepareEach);
    double elapsed = NowMs() - start;
    sqlite3_close(db);
    Expect(CountRecords(folder.File()) == kRows, "bare stored every record");
    return elapsed;
}

double LayerRead(const std::vector<MacroRecordRow>& rows)
{
    Folder folder;
    DeviceDataDB db;
    db.Open(folder.Path(), L"Bench");
    db.InsertMacroRecords(rows);
    std::vector<MacroRecordRow*> read;
    int n = 0;
    double start = NowMs();
    for (int i = 0; i < kReads; ++i)
        n = db.GetMacroRecords(1, read);   // deletes the records of the last read
    double elapsed = (NowMs() - start) / kReads;
    // The count is tested first, so back() is not reached on an empty list. The comparison looks
    // into the records, so it has to come before they are deleted.
    Expect(n == kRows && read.back()->desc == rows.back().desc, "layer read every record");
    // The last batch is left to the caller; the earlier ones were deleted by the GetMacroRecords
    // call that followed them.
    for (MacroRecordRow* row : read)
        delete row;
    return elapsed;
}

double BareRead(const std::vector<MacroRecordRow>& rows)
{
    // desc is a string of its own because the text SQLite returns for a column is only valid until
    // the next step or finalize.
    struct Plain { int record_id, macro_id, type, record_index, value, delay_time; std::string desc; };
    Folder folder;
    sqlite3* db = BareOpen(folder.File(), kOpenCreate);
    BareSchema(db);
    BareInsertRecords(db, rows, false);
    std::vector<Plain> read;
    double start = NowMs();
    for (int i = 0; i < kReads; ++i) {
        read.clear();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kSelectRecords, -1, &st, nullptr);
        sqlite3_bind_int(st, 1, 1);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* desc = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
            read.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1), sqlite3_column_int(st, 2),
                            sqlite3_column_int(st, 3), sqlite3_column_int(st, 5), sqlite3_column_int(st, 6),
                            desc ? desc : ""});
        }
        sqlite3_finalize(st);
    }
    double elapsed = (NowMs() - start) / kReads;
    sqlite3_close(db);
    Expect(read.size() == static_cast<size_t>(kRows), "bare read every record");
    return elapsed;
}

// The six keys take turns, so key number k gets the values i with i % 6 == k. dpi_group3_value is
// number 2 and ends on 998, since 998 % 6 = 2; changing kRows or the key order changes the value
// LayerConfig has to expect.
std::vector<std::pair<CString, CString>> ConfigUpdates()
{
    static const wchar_t* const kKeys[] = {L"report_rate", L"dpi_index", L"dpi_group3_value",
                                           L"dpi_group5_rgb", L"lightmode5_area2_rgb", L"antishake_time"};
    std::vector<std::pair<CString, CString>> updates;
    for (int i = 0; i < kRows; ++i) {
        CString value;
        value.Format(L"%d", i);
        updates.emplace_back(kKeys[i % 6], value);
    }
    return updates;
}

double LayerConfig()
{
    Folder folder;
    DeviceDataDB db;
    db.Open(folder.Path(), L"Bench");
    db.InsertDefaultConfig(1);
    auto updates = ConfigUpdates();
    double start = NowMs();
    bool ok = true;
    for (const auto& [key, value] : updates)
        ok = db.SetConfigValue(1, key, value) && ok;
    double elapsed = NowMs() - start;
    CString last;
    db.GetConfigValue(1, L"dpi_group3_value", last);
    Expect(ok && last == L"998", "layer stored every value");   // its last update, i = 998
    return elapsed;
}

double BareConfig()
{
    Folder folder;
    {
        DeviceDataDB db;   // the same 54 default rows
        db.Open(folder.Path(), L"Bench");
        db.InsertDefaultConfig(1);
    }
    sqlite3* db = BareOpen(folder.File(), kOpenExisting);
    auto updates = ConfigUpdates();
    double start = NowMs();
    int changed = 0;
    // There is no BEGIN here, so each UPDATE commits by itself, and the statement is prepared and
    // finalized once per update. Both strings outlive the step, as SQLITE_STATIC requires.
    for (const auto& [key, value] : updates) {
        std::string keyText = WideToUtf8(key), valueText = WideToUtf8(value);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kUpdateConfig, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, valueText.c_str(), static_cast<int>(valueText.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 2, 1);
        sqlite3_bind_text(st, 3, keyText.c_str(), static_cast<int>(keyText.size()), SQLITE_STATIC);
        sqlite3_step(st);
        // An UPDATE that matches no row is no error in SQLite, so the changed rows are added up:
        // 1000 updates that each hit one row give kRows.
        changed += sqlite3_changes(db);
        sqlite3_finalize(st);
    }
    double elapsed = NowMs() - start;
    sqlite3_close(db);
    Expect(changed == kRows, "bare changed every value");
    return elapsed;
}

} // namespace

int main()
{
    const std::vector<MacroRecordRow> rows = Records();
    const Scenario scenarios[] = {
        {"create and open", LayerCreateAndOpen, BareCreateAndOpen},
        {"insert 1000 macro records", [&] { return LayerInsert(rows); }, [&] { return BareInsert(rows, true); }},
        {"read 1000 macro records", [&] { return LayerRead(rows); }, [&] { return BareRead(rows); }},
        {"1000 SetConfigValue calls", LayerConfig, BareConfig},
    };

    std::printf("storage layer against bare SQLite %s, best of %d runs, milliseconds\n", sqlite3_libversion(), kRuns);
    std::printf("%-28s %10s %10s %8s\n", "operation", "layer", "bare", "ratio");
    for (const Scenario& s : scenarios) {
        std::vector<double> layer, bare;
        for (int run = 0; run < kRuns; ++run) {
            // Alternate the order so that neither side always runs warm.
            if (run & 1) {
                bare.push_back(s.bare());
                layer.push_back(s.layer());
            } else {
                layer.push_back(s.layer());
                bare.push_back(s.bare());
            }
        }
        // A ratio above 1 means the layer is slower: 6 ms against 4 ms prints 1.50. A bare time of
        // zero prints 0.00 instead of being divided by.
        double l = Best(layer), b = Best(bare);
        std::printf("%-28s %10.3f %10.3f %8.2f\n", s.name, l, b, b > 0 ? l / b : 0.0);
    }

    // For reference: the bare engine with one statement reused for every row.
    std::vector<double> reused;
    for (int run = 0; run < kRuns; ++run)
        reused.push_back(BareInsert(rows, false));
    std::printf("%-28s %10s %10.3f\n", "  (insert, prepared once)", "", Best(reused));

    if (!g_ok) {
        std::printf("a check failed: the figures above are not comparable\n");
        return 1;
    }
    return 0;
}
