// Small owning wrappers of Windows handles, so that every exit path of a function gives back
// what it took: a lock of a global memory block, a global memory block (and copies between
// bytes and blocks), an open registry key and its DWORD values, this thread's COM initialisation; COM interface
// pointers use ComPtr.
//
// Header only, over the Windows headers alone: any layer may use it without linking the
// framework.
#pragma once
#include <windows.h>
#include <objbase.h>
#include <wrl/client.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using Microsoft::WRL::ComPtr;

// A global memory block locked for the life of the object. Data() is null when the handle is
// null or the lock failed; the block is unlocked only when the lock succeeded.
template <class T = void>
class ScopedGlobalLock {
public:
    explicit ScopedGlobalLock(HGLOBAL hGlobal)
        : m_hGlobal(hGlobal), m_pData(hGlobal ? static_cast<T*>(::GlobalLock(hGlobal)) : nullptr) {}
    ~ScopedGlobalLock() { Unlock(); }
    ScopedGlobalLock(const ScopedGlobalLock&) = delete;
    ScopedGlobalLock& operator=(const ScopedGlobalLock&) = delete;

    T* Data() const { return m_pData; }
    explicit operator bool() const { return m_pData != nullptr; }
    // The block's size in bytes, 0 when it is not locked.
    SIZE_T Size() const { return m_pData ? ::GlobalSize(m_hGlobal) : 0; }
    // Unlocks before the end of the scope; Data() is null afterwards.
    void Unlock() {
        if (m_pData) ::GlobalUnlock(m_hGlobal);
        m_pData = nullptr;
    }

private:
    HGLOBAL m_hGlobal;
    T* m_pData;
};

// A global memory block freed with the object unless Release() hands it on.
class ScopedGlobal {
public:
    ScopedGlobal() = default;
    explicit ScopedGlobal(HGLOBAL hGlobal) : m_hGlobal(hGlobal) {}
    ~ScopedGlobal() { Reset(); }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

    HGLOBAL Get() const { return m_hGlobal; }
    explicit operator bool() const { return m_hGlobal != nullptr; }
    HGLOBAL Release() {
        HGLOBAL h = m_hGlobal;
        m_hGlobal = nullptr;
        return h;
    }
    void Reset(HGLOBAL hGlobal = nullptr) {
        if (m_hGlobal && m_hGlobal != hGlobal) ::GlobalFree(m_hGlobal);
        m_hGlobal = hGlobal;
    }

private:
    HGLOBAL m_hGlobal = nullptr;
};

// A new movable, zero-filled block of `length` bytes holding a copy of `bytes` (left zero when
// `bytes` is null); null when it cannot be made, as for an empty block, which cannot be
// locked. The caller owns the block.
inline HGLOBAL GlobalFromBytes(const void* bytes, size_t length) {
    ScopedGlobal block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length));
    ScopedGlobalLock<> lock(block.Get());
    if (!lock) return nullptr;
    if (bytes && length) std::memcpy(lock.Data(), bytes, length);
    lock.Unlock();
    return block.Release();
}

// A copy of the whole block's bytes; empty when the handle is null or cannot be locked.
inline std::vector<uint8_t> BytesFromGlobal(HGLOBAL hGlobal) {
    ScopedGlobalLock<const uint8_t> lock(hGlobal);
    if (!lock) return std::vector<uint8_t>();
    return std::vector<uint8_t>(lock.Data(), lock.Data() + lock.Size());
}

// An open registry key closed with the object. Receive() gives the place an opening call
// writes the key to (closing a key held before).
class ScopedRegKey {
public:
    ScopedRegKey() = default;
    explicit ScopedRegKey(HKEY hKey) : m_hKey(hKey) {}
    ~ScopedRegKey() { Reset(); }
    ScopedRegKey(const ScopedRegKey&) = delete;
    ScopedRegKey& operator=(const ScopedRegKey&) = delete;

    HKEY Get() const { return m_hKey; }
    explicit operator bool() const { return m_hKey != nullptr; }
    HKEY* Receive() {
        Reset();
        return &m_hKey;
    }
    HKEY Release() {
        HKEY h = m_hKey;
        m_hKey = nullptr;
        return h;
    }
    void Reset(HKEY hKey = nullptr) {
        if (m_hKey && m_hKey != hKey) ::RegCloseKey(m_hKey);
        m_hKey = hKey;
    }

private:
    HKEY m_hKey = nullptr;
};

// The DWORD value `name` of an open key, as the settings store it; FALSE when the key is null or
// the value is missing or of another type (`value` is then left alone).
inline BOOL QueryRegDword(HKEY key, const char* name, DWORD& value) {
    DWORD data = 0, type = 0, size = sizeof data;
    if (!key || ::RegQueryValueExA(key, name, nullptr, &type, (LPBYTE)&data, &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data)
        return FALSE;
    value = data;
    return TRUE;
}

// COM initialised on this thread for the life of the object (an apartment thread unless told
// otherwise); uninitialised at the end only when the initialisation succeeded.
class ScopedCoInit {
public:
    explicit ScopedCoInit(DWORD dwCoInit = COINIT_APARTMENTTHREADED) : m_hr(::CoInitializeEx(nullptr, dwCoInit)) {}
    ~ScopedCoInit() {
        if (SUCCEEDED(m_hr)) ::CoUninitialize();
    }
    ScopedCoInit(const ScopedCoInit&) = delete;
    ScopedCoInit& operator=(const ScopedCoInit&) = delete;

    HRESULT Result() const { return m_hr; }
    bool Succeeded() const { return SUCCEEDED(m_hr); }

private:
    HRESULT m_hr;
};
