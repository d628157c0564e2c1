// The owning handle wrappers give back what they took on every way out of a scope: the end,
// an early return and an exception.
#include <gtest/gtest.h>
#include "fwhandles.h"
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

// The ways out of a scope that each wrapper is tried with: reaching its end, returning before it,
// and an exception passing through.
enum class Exit { End, Early, Throw };

// GlobalFlags keeps the lock count in its low bits and other flags above them, so the mask leaves
// the count alone.
UINT LockCount(HGLOBAL h) { return ::GlobalFlags(h) & GMEM_LOCKCOUNT; }

// Locks `h` (twice, nested) and leaves the scope the way `how` says.
int UseLocked(HGLOBAL h, Exit how) {
    ScopedGlobalLock<const char> outer(h);
    // Global locks are counted, so the block is at 2 here. It gets back to 0 only if both
    // destructors unlock once each.
    ScopedGlobalLock<const char> inner(h);
    if (how == Exit::Early) return 1;
    if (how == Exit::Throw) throw std::runtime_error("leaving");
    // The byte is read before the destructors run, so the block is still locked at that point.
    return outer.Data()[0];
}

// Takes ownership of `h` and leaves the scope the way `how` says; hands it on when `keep`.
HGLOBAL Own(HGLOBAL h, Exit how, bool keep) {
    ScopedGlobal owned(h);
    if (how == Exit::Early) return nullptr;
    if (how == Exit::Throw) throw std::runtime_error("leaving");
    // Release hands the handle to the caller and leaves the wrapper with nothing to free.
    return keep ? owned.Release() : nullptr;
}

// The exception has to come out of the body: one swallowed on the way fails the test, as does one
// thrown in the other two cases.
void Leave(Exit how, const std::function<void()>& body) {
    if (how == Exit::Throw) {
        EXPECT_THROW(body(), std::runtime_error);
    } else {
        body();
    }
}

const struct {
    const char* name;
    Exit how;
} kExits[] = {{"end of scope", Exit::End}, {"early return", Exit::Early}, {"exception", Exit::Throw}};

}  // namespace

TEST(Handles, GlobalLockIsReleasedOnEveryExit) {
    HGLOBAL h = GlobalFromBytes("x", 2);
    ASSERT_NE(nullptr, h);
    for (const auto& c : kExits) {
        SCOPED_TRACE(c.name);
        Leave(c.how, [&] { UseLocked(h, c.how); });
        EXPECT_EQ(0u, LockCount(h));
    }
    // A null handle or an early unlock leaves nothing locked either.
    ScopedGlobalLock<> none(nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(0u, none.Size());
    {
        ScopedGlobalLock<> lock(h);
        EXPECT_EQ(1u, LockCount(h));
        // The wrapper has to remember that it has unlocked, since its destructor still runs at the
        // end of this block and must not unlock a second time.
        lock.Unlock();
        EXPECT_EQ(0u, LockCount(h));
        EXPECT_EQ(nullptr, lock.Data());
    }
    EXPECT_EQ(0u, LockCount(h));
    ::GlobalFree(h);
}

TEST(Handles, GlobalBlockIsFreedUnlessHandedOn) {
    for (const auto& c : kExits) {
        SCOPED_TRACE(c.name);
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, 16);
        ASSERT_NE(nullptr, h);
        Leave(c.how, [&] { Own(h, c.how, false); });
        // The handle is used after its release on purpose: GlobalFlags answers GMEM_INVALID_HANDLE
        // for a block that has been freed.
        EXPECT_EQ((UINT)GMEM_INVALID_HANDLE, ::GlobalFlags(h)) << "freed";
    }
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_EQ(h, Own(h, Exit::End, true));
    EXPECT_EQ(16u, ::GlobalSize(h)) << "handed on, still whole";
    ::GlobalFree(h);
}

TEST(Handles, BytesBecomeAMovableBlock) {
    const char bytes[] = "block of bytes";
    const char zeros[8] = {};
    const struct {
        const char* name;
        const void* from;
        size_t length;
        // The last row passes no source but a length of 8, and expects a block of that size filled
        // with zeros.
        const void* expected;
    } cases[] = {{"whole", bytes, sizeof bytes, bytes}, {"part", bytes, 5, bytes}, {"no bytes", nullptr, 8, zeros}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedGlobal block(GlobalFromBytes(c.from, c.length));
        ASSERT_TRUE(block);
        ScopedGlobalLock<const char> lock(block.Get());
        ASSERT_TRUE(lock) << "a movable block, locked";
        EXPECT_EQ(c.length, lock.Size());
        EXPECT_EQ(0, std::memcmp(c.expected, lock.Data(), c.length));
    }
    EXPECT_EQ(nullptr, GlobalFromBytes(bytes, 0)) << "an empty block cannot be locked";

    ScopedGlobal block(GlobalFromBytes(bytes, sizeof bytes));
    // The array's size includes its NUL, so all 15 bytes have to make the round trip.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof bytes), BytesFromGlobal(block.Get())) << "and back";
    EXPECT_EQ(0u, LockCount(block.Get()));
    EXPECT_TRUE(BytesFromGlobal(nullptr).empty());
}

TEST(Handles, RegistryKeyIsClosedOnEveryExit) {
    for (const auto& c : kExits) {
        SCOPED_TRACE(c.name);
        // Declared outside the body so that the handle's value outlives the wrapper and can be
        // tried once the wrapper is gone.
        HKEY raw = nullptr;
        Leave(c.how, [&] {
            ScopedRegKey key;
            // A failed ASSERT leaves only the lambda. `raw` then stays null, and the check after
            // the lambda ends the test.
            ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, key.Receive()));
            raw = key.Get();
            if (c.how == Exit::Early) return;
            if (c.how == Exit::Throw) throw std::runtime_error("leaving");
        });
        ASSERT_NE(nullptr, raw);
        // Closing the key again has to fail, which shows that the wrapper's destructor closed it.
        EXPECT_NE(ERROR_SUCCESS, ::RegCloseKey(raw)) << "already closed";
    }
    ScopedRegKey kept;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, kept.Receive()));
    // After Release the wrapper is empty, and closing the key is up to the caller, as the last
    // check does.
    HKEY handedOn = kept.Release();
    EXPECT_FALSE(kept);
    EXPECT_EQ(ERROR_SUCCESS, ::RegCloseKey(handedOn)) << "handed on, still open";
}

TEST(Handles, ComIsUninitialisedOnlyWhenItWasInitialisedHere) {
    // A thread of its own: its COM state is known at the start.
    std::thread([] {
        {
            ScopedCoInit outer;
            EXPECT_EQ(S_OK, outer.Result());
            {
                ScopedCoInit inner;
                // S_FALSE is still a success and raises the thread's count, so the inner wrapper
                // has to undo its own share and no more.
                EXPECT_EQ(S_FALSE, inner.Result()) << "already initialised: counted once more";
            }
            ScopedCoInit otherModel(COINIT_MULTITHREADED);
            // A thread can't change its threading model while COM is in use. This attempt adds
            // nothing to the count, so the wrapper must not uninitialise; doing so would take away
            // the outer one's share.
            EXPECT_EQ(RPC_E_CHANGED_MODE, otherModel.Result());
            EXPECT_FALSE(otherModel.Succeeded());
        }
        // Every successful initialisation was undone: the next one is the first again.
        HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // One undo too few in the block above would leave COM initialised, and this call would
        // return S_FALSE.
        EXPECT_EQ(S_OK, hr);
        if (SUCCEEDED(hr)) ::CoUninitialize();
    }).join();
}
