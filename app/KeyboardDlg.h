#pragma once
// The program's one main window and the owner of the application state: the
// current device and profile, the worker's job list and the software key
// remap (the filter-driver key monitor and the remap map).
//
// Threads: the UI thread runs the handlers; the worker runs one queued job
// at a time (RunJob) while the window is disabled; the key monitor's thread
// calls OnFilterKeyEvent and queues job 11. m_jobs and m_playMacroId are
// touched only under m_jobLock, which nobody holds while a job runs.
//
// The object can be made and used without its window: the device jobs and
// the remap methods need none.

#include <atomic>
#include <list>
#include <map>

#include "CThreadBasic.h"
#include "CritSection.h"
#include "DatabaseRows.h"
#include "KeyMonitor.h"
#include "KeyboardDef.h"
#include "MDialog.h"
#include "RemapTable.h"

// Worker job codes that this window's own methods run or queue.
enum : int {
    kJobSendKeyTable = 6,  // SendKeyTable
    kJobPlayMacro = 11,    // PlayMacroOnVirtualDevice(m_playMacroId)
};

class KeyboardDlg : public MDialog, public KeyboardDef, public CThreadBasic
{
public:
    KeyboardDlg();
    // Ends a macro playback, stops the key monitor before the members its
    // proxy reads go, and closes the settings database when it is open.
    ~KeyboardDlg() override;

    // ---- worker jobs ----
    // Appends a job code under m_jobLock; callable from any thread.
    void QueueJob(int code);
    // Runs the job of a code on the calling thread (the worker); codes
    // without a job here do nothing.
    void RunJob(int code);

    // ---- key table and macro table of a keyboard (job 6) ----
    // The macro table, kKeyTablePauseMs, then the key table, each read from
    // the key rows of m_profileId and m_fnLayer and sent to m_deviceIndex.
    void SendKeyTable();
    void SendMacros();

    // Ends the macro playback that job 11 runs now, before its next step,
    // with every input released; a job 11 that starts later plays.
    void StopMacroPlayback();

    // ---- software key remap ----
    // Releases the virtual device's inputs, registers OnFilterKeyEvent with
    // the key monitor and opens the filter driver. Returns 1.
    int StartKeyRemapping();
    // Stops the monitor, releases every input of the virtual device, and
    // rebuilds the remap map and the driver's table from the key rows of
    // m_profileId and m_fnLayer; the monitor thread runs again only when
    // there are rows.
    void LoadRemapTable();
    // The key monitor's proxy (its thread): a press runs the assignment of
    // the key, if it has one; a release runs the assignment that pressed the
    // key, if it is still held. Always 0; the event byte is not used.
    int OnFilterKeyEvent(int eventByte, int keyCode, bool pressed);
    // Key, mouse button and shortcut assignments go to the virtual device at
    // once; a macro assignment's press records the macro and queues job 11.
    void ExecuteRemapAction(const KeyMacroRow& row, bool pressed);

    // ---- state (declaration order kept as the window's fields are listed) ----
    std::list<int> m_jobs;           // queued job codes, first in first out
    CritSection m_jobLock;           // guards m_jobs and m_playMacroId
    int m_deviceIndex;               // device manager index of the current device; -1 none
    int m_profileId;                 // current profile
    int m_fnLayer;                   // Fn layer of the key assignments
    HidUsbFilter::KeyMonitor m_keyMonitor;
    bool m_remapActive;              // the pages reload the remap table instead of job 6; never set
    int m_playMacroId;               // macro that job 11 plays
    std::atomic<bool> m_stopPlayback;  // set by StopMacroPlayback, cleared when job 11 starts
    RemapMap m_remapActions;         // key code -> assignment, rebuilt by LoadRemapTable
    // Keys pressed through the remap and not yet released, with the
    // assignment that pressed them; the monitor thread's, and LoadRemapTable's
    // while the monitor is stopped.
    std::map<int, KeyMacroRow> m_pressedKeys;
};
