// CPageImageStore: the program's budget of decoded page images.
//
// A page keeps its image compressed: the PNG form in its cache file in the program's temporary
// folder. The file rather than memory, because a 32-bit process has one address space of a few
// GB for everything, and even the PNG forms of a job of hundreds of pages add up. The decoded
// image exists only while the page is in use (shown, edited, written, copied) and is dropped
// again, least recently used first, once more images are decoded than the budget allows.
//
// One store for the whole program rather than one per document: the memory it protects is
// the process's, shared by every open document. It counts the bytes of the decoded images (page
// images, undo copies and the previews of the image dialogs alike): a 600-dpi colour scan weighs
// as much as sixteen 300-dpi grey pages, and the resident size is what runs out. A cap on their
// number stays beside it, for tests and for the smallest working set.
//
// Holders register what they have decoded with Use (which also marks it most recently used)
// and take it out with Forget when they free it themselves. Eviction asks the holder to
// release: a holder that cannot (its compressed form could not be written) keeps its image
// and the next one is asked.
#pragma once
#include <cstddef>
#include <list>

class CPageImageStore {
public:
    class Holder {
    public:
        // Writes the compressed form when there is none yet and frees the decoded image of
        // `nSlot`. FALSE when it has to stay decoded.
        virtual bool ReleaseDecoded(int nSlot) = 0;
        // Bytes of the decoded image of `nSlot` as it is now (0 when it is not decoded).
        virtual size_t GetDecodedBytes(int nSlot) const = 0;

    protected:
        ~Holder() = default;
    };

    // Decoded images the store keeps at most, by number and by bytes (images being decoded for
    // a caller that asks beyond either are not refused; the least recently used ones go
    // instead). The bytes: four A4 pages at 300 dpi in colour, a change of one of them (its
    // image, its undo copy, the working copy) and the page shown beside it.
    static constexpr int kDefaultBudget = 8;
    static constexpr size_t kDefaultByteBudget = (size_t)128 << 20;
    // Below this, one change of a page (its image, its undo copy, a preview) would evict itself.
    static constexpr int kSmallestBudget = 3;

    static CPageImageStore& Instance();

    // `holder`'s image `nSlot` is decoded and in use now; older ones beyond the budget are
    // released.
    void Use(Holder* holder, int nSlot);
    // `holder` freed image `nSlot` itself (or is going away); the store no longer counts it.
    void Forget(Holder* holder, int nSlot);
    void ForgetAll(Holder* holder);

    // Room for a decoded image of `nBytes` the store does not hold (a dialog's preview): counted
    // from Reserve to Unreserve, older images are released to make room.
    void Reserve(size_t nBytes);
    void Unreserve(size_t nBytes);

    int GetDecodedCount() const;
    size_t GetDecodedBytes() const;
    int GetBudget() const { return m_nBudget; }
    // Values below kSmallestBudget are raised to it.
    void SetBudget(int nBudget);
    size_t GetByteBudget() const { return m_nByteBudget; }
    void SetByteBudget(size_t nBytes);

private:
    CPageImageStore() = default;
    void Trim(const Holder* keep, int nKeepSlot);
    bool OverBudget() const;

    struct Entry {
        Holder* holder;
        int slot;
    };
    std::list<Entry> m_used;  // most recently used first
    int m_nReserved = 0;
    size_t m_nReservedBytes = 0;
    bool m_bTrimming = false;
    int m_nBudget = kDefaultBudget;
    size_t m_nByteBudget = kDefaultByteBudget;
};

