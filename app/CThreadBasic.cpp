#include "CThreadBasic.h"

CThreadBasic::CThreadBasic() : m_doneEvent(nullptr), m_running(0), m_loopMode(0), m_period(1), m_startTick(0) {}
