#pragma once
// A critical section that lives with its owner, and the scope guard that
// every accessor takes it with. Critical sections are recursive.

#include "Platform/Win32/Sync.h"

class CPSCriticalSection {
public:
    CPSCriticalSection() { InitializeCriticalSection(&m_cs); }
    ~CPSCriticalSection() { DeleteCriticalSection(&m_cs); }
    CPSCriticalSection(const CPSCriticalSection&) = delete;
    CPSCriticalSection& operator=(const CPSCriticalSection&) = delete;

    void Enter() { EnterCriticalSection(&m_cs); }
    void Leave() { LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION m_cs;
};

class CPSAutoLock {
public:
    explicit CPSAutoLock(CPSCriticalSection& cs) : m_cs(cs) { m_cs.Enter(); }
    ~CPSAutoLock() { m_cs.Leave(); }
    CPSAutoLock(const CPSAutoLock&) = delete;
    CPSAutoLock& operator=(const CPSAutoLock&) = delete;

private:
    CPSCriticalSection& m_cs;
};
