#include "FrameSequenceGate.h"

#include "HidDeviceManager.h"

FrameSequenceGate::Scope::Scope(FrameSequenceGate& gate) : m_gate(gate)
{
    m_gate.m_sending.lock();
}

FrameSequenceGate::Scope::~Scope()
{
    m_gate.FlushAndUnlock();
}

void FrameSequenceGate::Send(std::vector<DeviceFrame> frames, int deviceIndex)
{
    {
        std::lock_guard lock(m_queueLock);
        m_pending.push_back(Sequence{std::move(frames), deviceIndex});
    }
    // Queued first: whoever holds the gate now sends it before opening.
    if (m_sending.try_lock())
        FlushAndUnlock();
}

size_t FrameSequenceGate::Pending() const
{
    std::lock_guard lock(m_queueLock);
    return m_pending.size();
}

void FrameSequenceGate::SendPending()
{
    for (;;) {
        Sequence sequence;
        {
            std::lock_guard lock(m_queueLock);
            if (m_pending.empty())
                return;
            sequence = std::move(m_pending.front());
            m_pending.pop_front();
        }
        for (DeviceFrame& frame : sequence.frames)
            SendDeviceFrame(*GetHidDeviceManager(), frame, sequence.deviceIndex);
    }
}

void FrameSequenceGate::FlushAndUnlock()
{
    for (;;) {
        SendPending();
        m_sending.unlock();
        // A sequence queued after the last look, while its sender found the
        // gate held, would wait for the next scope: take it now.
        if (Pending() == 0 || !m_sending.try_lock())
            return;
    }
}
