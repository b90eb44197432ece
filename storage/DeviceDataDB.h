#pragma once

// The settings database: one SQLite file shared by every device type, with
// profiles, configuration values, key assignments, lighting, music layers
// and macros. One object for the program's life, reached through
// GetDeviceDataDB.
//
// Every table operation holds m_lock for its whole run (so an insert's row id
// stays valid until it is read) and answers its failure value (0, false or an
// empty list) when no connection is open. Open, OpenAndWipe and CreateSchema
// do not lock: they run while no other thread uses the database. Callers that
// run statements of their own on m_db take m_lock through CritSectionGuard.
//
// The owner that switches device type closes it (SQLiteFileDB::Close) and
// opens it again while holding m_lock.

#include <span>
#include <utility>
#include <vector>

#include "CString.h"
#include "DatabaseRows.h"
#include "SQLiteFileDB.h"

// CreateSchema, the connection, the lock, the path and m_opened come with
// SQLiteFileDB.
class DeviceDataDB : public SQLiteFileDB
{
public:
    DeviceDataDB();

    // The CREATE statements of the file, in the order they run.
    static std::span<const char* const> Schema();

    // Opens folder + "db\<name>_data_v6.db", creating the file and its tables
    // when it is missing and the tables an existing file lacks. A connection
    // already open is kept, whatever file it is on. The result is also
    // stored in m_opened. The db folder must exist.
    bool Open(const wchar_t* folder, const wchar_t* name);
    // Open, then empty every table but the macros (factory reset).
    void OpenAndWipe(const wchar_t* folder, const wchar_t* name);
    // Empties every table except t_macro_data and t_macrorecord, and the
    // AUTOINCREMENT counters, so the next profiles get the ids 1, 2, 3.
    void DeleteAllRows();
    // The 54 first-run rows of t_configdata for the profile.
    void InsertDefaultConfig(int profile);
    // The first-run (key, value) pairs, in the order they are inserted.
    static const std::vector<std::pair<CString, CString>>& DefaultConfig();
    // The first-run value of a key; false (and empty) for a key without one.
    static bool DefaultConfigValue(const wchar_t* key, CString& value);

    // Profiles and configuration values.
    // Stores the value of (profile, key), adding the row when the key has
    // none; true only when the value is stored.
    bool SetConfigValue(int profile, const wchar_t* key, const wchar_t* value);
    bool GetConfigValue(int profile, const wchar_t* key, CString& value);
    // As GetConfigValue; a key that the profile lacks gets its first-run
    // value stored and answered. False without a connection or a default.
    bool GetConfigValueOrDefault(int profile, const wchar_t* key, CString& value);
    int InsertProfile(const ProfileRow& row);       // name and app; new id or 0
    bool DeleteProfile(int profile);                // its other rows stay
    bool RenameProfile(int profile, const wchar_t* name);
    bool GetProfileName(int profile, CString& name);
    int GetProfiles(std::vector<ProfileRow*>& rows);
    bool SetCurrentProfile(int profile);

    // Key assignments. The Set forms replace the rows of (profile, fn_layer,
    // key_code) and store nothing when macro_value and macro_value2 are 0;
    // they answer the new key_id or 0. Mouse reads look at fn_layer 0 only.
    int SetKeyBinding(const KeyMacroRow& row);      // key_code 0 changes nothing
    bool GetKeyBinding(int profile, int fn_layer, int key_code, KeyMacroRow& row);
    int GetKeyBindings(int profile, int fn_layer, std::vector<KeyMacroRow*>& rows);
    int SetMouseKeyBinding(const KeyMacroRow& row);
    bool GetMouseKeyBinding(int profile, int fn_layer, int key_code, KeyMacroRow& row);
    int GetMouseKeyBindings(int profile, int fn_layer, std::vector<KeyMacroRow*>& rows);
    int InsertKeyOtherData(const wchar_t* macro_desc, const wchar_t* param, int type);
    // True when the row exists; the outs are written only then.
    bool GetKeyOtherData(int id, CString& macro_desc, CString& param, int& type);

    // Lighting and music layers.
    int CountLightModes(int profile);
    int InsertLightMode(const LightRow& row);
    // Writes brightness to reserved of (profile, mode); name, mode and status stay.
    bool UpdateLightMode(int profile, int mode, const LightRow& row);
    // Makes (profile, mode) the only active mode of that profile.
    bool SetActiveLightMode(int profile, int mode);
    int GetActiveLightMode(int profile);            // 0 when none is active
    bool GetLightMode(int profile, int mode, LightRow& row);
    int GetLightModes(int profile, std::vector<LightRow*>& rows);
    // Inserts in one transaction; answers the number of rows stored.
    int InsertKeyLights(const std::vector<KeyLightRow>& rows);
    bool DeleteKeyLights(int light_id);
    int GetKeyLights(int light_id, std::vector<KeyLightRow*>& rows);
    // Replaces the key colours of a light-mode row with the given rows (stored
    // under light_id): all of them or, on any failure, none, keeping the old.
    bool ReplaceKeyLights(int light_id, const std::vector<KeyLightRow>& rows);
    int CountMusicLayers(int profile);
    int InsertMusicLayer(int profile, const wchar_t* name);
    bool GetMusicLayer(int layer_id, MusicLayerRow& row);
    // The music mode keeps one shared row: this always writes layer 1.
    bool UpdateMusicLayer(int unused, const MusicLayerRow& row);
    // A profile's own music row (its first, when it has more); the update
    // writes the effect, sensitivity and background of that row only.
    bool GetMusicLayerOfProfile(int profile, MusicLayerRow& row);
    bool UpdateMusicLayerOfProfile(int profile, const MusicLayerRow& row);

    // Macros, shared by every profile.
    int AddMacro(const wchar_t* name);              // plays once, measured delays
    int InsertMacro(const MacroRow& row);           // its macro_id is not used
    bool RenameMacro(int macro_id, const wchar_t* name);
    // play_times, delay_type, delay_time and loop_type; name and link_count stay.
    bool UpdateMacroOptions(const MacroRow& row);
    // Deletes the macro, its steps and the keyboard and mouse assignments that
    // play it, all in one transaction.
    bool DeleteMacro(int macro_id);
    bool GetMacroPlayTimes(int macro_id, int& play_times);
    bool GetMacro(int macro_id, MacroRow& row);
    int GetMacros(std::vector<MacroRow*>& rows);
    int InsertMacroRecord(const MacroRecordRow& row);
    // Inserts in one transaction; answers the number of rows stored.
    int InsertMacroRecords(const std::vector<MacroRecordRow>& rows);
    int GetMacroRecords(int macro_id, std::vector<MacroRecordRow*>& rows);  // by record_index
    bool DeleteMacroRecords(int macro_id);
    // Replaces the steps of a macro with the given rows (stored under
    // macro_id): all of them or, on any failure, none, keeping the old.
    bool ReplaceMacroRecords(int macro_id, const std::vector<MacroRecordRow>& rows);

    int m_deviceType;           // written by the device selection, not read here

private:
    // Steps an INSERT; the new row id, or 0 when it failed.
    int StepInsert(SQLiteStatement& st);
    // Runs a statement whose one parameter is an id; true when it succeeded.
    bool RunWithId(const char* sql, int id);
    int SetBinding(const char* deleteSql, const char* insertSql, const KeyMacroRow& row);
    bool GetBinding(const char* sql, int profile, int fn_layer, int key_code, KeyMacroRow& row);
    int GetBindings(const char* sql, int profile, int fn_layer, std::vector<KeyMacroRow*>& rows);
};

// The one settings database, constructed on first use and destroyed at exit.
DeviceDataDB* GetDeviceDataDB();
