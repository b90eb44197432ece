#include "SQLiteFileDB.h"

#include <sqlite3.h>

#include "AppFolders.h"
#include "Utf8Conversion.h"

namespace {

const int kOpenExisting = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;                      // 0x10002
const int kOpenCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;   // 0x10006

bool FileExists(const CString& path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

SQLiteFileDB::SQLiteFileDB(std::span<const char* const> schema) : m_schema(schema) {}

SQLiteFileDB::~SQLiteFileDB()
{
    Close();
}

void SQLiteFileDB::Close()
{
    if (m_opened) {
        m_db.Close();
        m_opened = false;
    }
}

bool SQLiteFileDB::OpenFile(const wchar_t* folder, const wchar_t* file, bool completeSchema)
{
    // A file is never opened relative to the working directory: without its
    // folder the program goes on without saving.
    if (!IsAbsolutePath(folder)) {
        m_opened = false;
        return false;
    }
    CString path(folder);
    path += file;
    m_path = WideToUtf8(path);

    bool result;
    if (!FileExists(path)) {
        result = CreateSchema();
    } else if (m_db.IsOpen()) {
        result = true;
    } else {
        result = m_db.Open(m_path.c_str(), m_passphrase2, kOpenExisting);
        // A file left without some tables (an interrupted first run leaves it
        // empty) gets them from the same statements; tables that exist are
        // left alone. A file that another program kept locked past the wait
        // is still a good file: its connection stays for the writes that
        // follow. Closing a file the engine cannot use lets the next open
        // retry.
        if (result && completeSchema && RunSchema() == SchemaRun::Failed) {
            m_db.Close();
            result = false;
        }
    }
    m_opened = result;
    return result;
}

bool SQLiteFileDB::CreateSchema()
{
    if (m_db.IsOpen())
        return true;
    if (!m_db.Open(m_path.c_str(), m_passphrase2, kOpenCreate))
        return false;
    if (RunSchema() == SchemaRun::Complete)
        return true;
    // The file exists now: without the connection, the next open finds it
    // and completes its tables instead of taking the open connection as done.
    m_db.Close();
    return false;
}

SQLiteFileDB::SchemaRun SQLiteFileDB::RunSchema()
{
    SchemaRun run = SchemaRun::Complete;
    for (const char* sql : m_schema) {
        const int rc = m_db.Exec(sql);
        // A lock that outlasted one statement's wait would make each of the
        // others wait as long again.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            return run == SchemaRun::Complete ? SchemaRun::Busy : run;
        if (rc != SQLITE_OK)
            run = SchemaRun::Failed;
    }
    return run;
}
