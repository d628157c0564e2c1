// Synchronisation objects: a critical section and a scoped lock over it.
#pragma once
#include <windows.h>

class CCriticalSection {
public:
    CCriticalSection() { ::InitializeCriticalSection(&m_sect); }
    ~CCriticalSection() { ::DeleteCriticalSection(&m_sect); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    BOOL Lock() { ::EnterCriticalSection(&m_sect); return TRUE; }
    BOOL Unlock() { ::LeaveCriticalSection(&m_sect); return TRUE; }
    operator CRITICAL_SECTION*() { return &m_sect; }

    CRITICAL_SECTION m_sect;
};

// Holds the section from construction (when bInitialLock) or Lock() until Unlock() or the end
// of the scope, whichever comes first.
class CSingleLock {
public:
    explicit CSingleLock(CCriticalSection* pSection, BOOL bInitialLock = FALSE) : m_pSection(pSection) {
        if (bInitialLock)
            Lock();
    }
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock() {
        if (m_pSection && !m_bLocked) {
            m_pSection->Lock();
            m_bLocked = TRUE;
        }
        return m_bLocked;
    }
    BOOL Unlock() {
        if (m_pSection && m_bLocked) {
            m_pSection->Unlock();
            m_bLocked = FALSE;
        }
        return TRUE;
    }
    BOOL IsLocked() const { return m_bLocked; }

private:
    CCriticalSection* m_pSection;
    BOOL m_bLocked = FALSE;
};
