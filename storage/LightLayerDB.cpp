#include "LightLayerDB.h"

#include <sqlite3.h>

#include "CString.h"
#include "SQLiteStatement.h"
#include "Utf8Conversion.h"

namespace {

const int kOpenExisting = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;                      // 0x10002
const int kOpenCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;   // 0x10006

// The frames are read from t_light_frames; t_default_light_frames is part of
// the file format and stays empty. No index is made: the one the format once
// named was on a table that does not exist, and nothing relies on it.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS t_default_light_frames(frames_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  light_id INTEGER, frameIndex INTEGER, key_value INTEGER, rgb_value INTEGER)",
    "CREATE TABLE IF NOT EXISTS t_light_frames(frames_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  light_id INTEGER, frameIndex INTEGER, key_value INTEGER, rgb_value INTEGER)",
};

bool FileExists(const CString& path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

LightLayerDB::LightLayerDB() : m_opened(false) {}

LightLayerDB::~LightLayerDB()
{
    if (m_opened) {
        m_db.Close();
        m_opened = false;
    }
}

bool LightLayerDB::Open(const wchar_t* folder)
{
    CString path(folder);
    path += L"db\\lightlayer_v1.data";
    m_path = WideToUtf8(path);

    bool result;
    if (FileExists(path))
        result = m_db.IsOpen() || m_db.Open(m_path.c_str(), m_passphrase2, kOpenExisting);
    else
        result = CreateSchema();
    m_opened = result;
    return result;
}

bool LightLayerDB::CreateSchema()
{
    if (m_db.IsOpen())
        return true;
    if (!m_db.Open(m_path.c_str(), m_passphrase2, kOpenCreate))
        return false;
    bool ok = true;
    for (const char* sql : kSchema)
        ok = (m_db.Exec(sql) == SQLITE_OK) && ok;
    return ok;
}

int LightLayerDB::GetLightFrames(int light_id, std::vector<LightFrameRow*>& rows)
{
    CritSectionGuard guard(&m_lock);
    for (LightFrameRow* row : rows)
        delete row;
    rows.clear();

    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT * FROM t_light_frames WHERE light_id = ?", -1);
    st.BindInt(1, light_id);
    while (st.Step() == SQLITE_ROW) {
        LightFrameRow* row = new LightFrameRow;
        row->frames_id = st.ColumnInt(0);
        row->light_id = st.ColumnInt(1);
        row->frameIndex = st.ColumnInt(2);
        row->key_value = st.ColumnInt(3);
        row->rgb_value = st.ColumnInt(4);
        rows.push_back(row);
    }
    return static_cast<int>(rows.size());
}

LightLayerDB* GetLightLayerDB()
{
    static LightLayerDB db;
    return &db;
}
