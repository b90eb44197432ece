#include "LightLayerDB.h"

namespace {

// The frames are read from t_light_frames; t_default_light_frames is part of
// the file format and stays empty. No index is made: the one the format once
// named was on a table that does not exist, and nothing relies on it.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS t_default_light_frames(frames_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  light_id INTEGER, frameIndex INTEGER, key_value INTEGER, rgb_value INTEGER)",
    "CREATE TABLE IF NOT EXISTS t_light_frames(frames_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  light_id INTEGER, frameIndex INTEGER, key_value INTEGER, rgb_value INTEGER)",
};

void ReadLightFrameRow(SQLiteStatement& st, LightFrameRow& row)
{
    row.frames_id = st.ColumnInt(0);
    row.light_id = st.ColumnInt(1);
    row.frameIndex = st.ColumnInt(2);
    row.key_value = st.ColumnInt(3);
    row.rgb_value = st.ColumnInt(4);
}

} // namespace

LightLayerDB::LightLayerDB() : SQLiteFileDB(kSchema) {}

bool LightLayerDB::Open(const wchar_t* folder)
{
    // The shipped file is only read: its tables are not completed.
    return OpenFile(folder, L"db\\lightlayer_v1.data", false);
}

int LightLayerDB::GetLightFrames(int light_id, std::vector<LightFrameRow*>& rows)
{
    CritSectionGuard guard(&m_lock);
    SQLiteStatement st;
    m_db.Prepare(&st, "SELECT * FROM t_light_frames WHERE light_id = ?", -1);
    st.BindInt(1, light_id);
    return ReadRows(st, rows, ReadLightFrameRow);
}

LightLayerDB* GetLightLayerDB()
{
    static LightLayerDB db;
    return &db;
}
