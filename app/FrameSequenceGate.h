#pragma once
// Keeps the device frames of two threads apart. The worker sends whole
// sequences (a job's frames, one stream frame) inside a Scope; the UI thread
// hands its own sequences (per-key colours) to Send, which sends them at once
// when no Scope is open and otherwise leaves them to the Scope's end, so a
// UI sequence never lands between two frames of a job, nor a job's frame
// between two of a UI sequence. The device manager's list also changes only
// inside a Scope (scans run in jobs), so a UI send never meets a closed
// device. Sequences go out in the order they were handed over.
//
// Send never blocks on a running job: the UI thread must stay free to answer
// the messages a job sends it.

#include <deque>
#include <mutex>
#include <vector>

#include "DeviceFrames.h"

class FrameSequenceGate
{
public:
    // Holds the gate for the worker's sequence; at its end the waiting UI
    // sequences go out before the gate opens.
    class Scope
    {
    public:
        explicit Scope(FrameSequenceGate& gate);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FrameSequenceGate& m_gate;
    };

    // A sequence for a device index, sent now or at the end of the open Scope.
    void Send(std::vector<DeviceFrame> frames, int deviceIndex);
    // Sequences handed over and not yet sent.
    size_t Pending() const;

private:
    struct Sequence
    {
        std::vector<DeviceFrame> frames;
        int deviceIndex = -1;
    };

    // Sends what waits and opens the gate; repeats while a sequence arrived
    // in between and the gate can be taken again.
    void FlushAndUnlock();
    void SendPending();

    std::mutex m_sending;            // held while any sequence goes out
    mutable std::mutex m_queueLock;  // m_pending
    std::deque<Sequence> m_pending;
};
