#include "PageImageStore.h"
#include <vector>
#include "UtilFn.h"

CPageImageStore& CPageImageStore::Instance()
{
    static CPageImageStore store;
    return store;
}

void CPageImageStore::Use(Holder* holder, int nSlot)
{
    DEF_TRY("CPageImageStore::Use")
        if (!holder)
            return;
        for (auto it = m_used.begin(); it != m_used.end(); ++it)
            if (it->holder == holder && it->slot == nSlot) {
                m_used.splice(m_used.begin(), m_used, it);
                Trim(holder, nSlot);
                return;
            }
        m_used.push_front(Entry{holder, nSlot});
        Trim(holder, nSlot);
    DEF_CATCH_VOID
}

void CPageImageStore::Forget(Holder* holder, int nSlot)
{
    DEF_TRY("CPageImageStore::Forget")
        m_used.remove_if([&](const Entry& entry) { return entry.holder == holder && entry.slot == nSlot; });
    DEF_CATCH_VOID
}

void CPageImageStore::ForgetAll(Holder* holder)
{
    DEF_TRY("CPageImageStore::ForgetAll")
        m_used.remove_if([&](const Entry& entry) { return entry.holder == holder; });
    DEF_CATCH_VOID
}

void CPageImageStore::Reserve(size_t nBytes)
{
    DEF_TRY("CPageImageStore::Reserve")
        ++m_nReserved;
        m_nReservedBytes += nBytes;
        Trim(nullptr, 0);
    DEF_CATCH_VOID
}

void CPageImageStore::Unreserve(size_t nBytes)
{
    if (m_nReserved > 0)
        --m_nReserved;
    m_nReservedBytes -= nBytes < m_nReservedBytes ? nBytes : m_nReservedBytes;
}

int CPageImageStore::GetDecodedCount() const
{
    return (int)m_used.size() + m_nReserved;
}

size_t CPageImageStore::GetDecodedBytes() const
{
    // Asked of the holders each time: an image changed in place (cropped, turned) changes size.
    size_t bytes = m_nReservedBytes;
    for (const Entry& entry : m_used)
        bytes += entry.holder->GetDecodedBytes(entry.slot);
    return bytes;
}

bool CPageImageStore::OverBudget() const
{
    return GetDecodedCount() > m_nBudget || GetDecodedBytes() > m_nByteBudget;
}

void CPageImageStore::SetBudget(int nBudget)
{
    DEF_TRY("CPageImageStore::SetBudget")
        m_nBudget = nBudget < kSmallestBudget ? kSmallestBudget : nBudget;
        Trim(nullptr, 0);
    DEF_CATCH_VOID
}

void CPageImageStore::SetByteBudget(size_t nBytes)
{
    DEF_TRY("CPageImageStore::SetByteBudget")
        m_nByteBudget = nBytes;
        Trim(nullptr, 0);
    DEF_CATCH_VOID
}

// Releases from the least recently used end until the count fits, never the image just used.
// A holder's release may itself use or forget images, so the candidates are taken first and
// each is looked up again before it is asked.
void CPageImageStore::Trim(const Holder* keep, int nKeepSlot)
{
    // A release that decodes or uses images itself does not start another round.
    if (m_bTrimming || !OverBudget())
        return;
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_bTrimming);
    std::vector<Entry> candidates(m_used.rbegin(), m_used.rend());
    for (const Entry& candidate : candidates) {
        if (!OverBudget())
            return;
        if (candidate.holder == keep && candidate.slot == nKeepSlot)
            continue;
        auto it = m_used.begin();
        while (it != m_used.end() && !(it->holder == candidate.holder && it->slot == candidate.slot))
            ++it;
        if (it == m_used.end())
            continue;
        if (candidate.holder->ReleaseDecoded(candidate.slot))
            Forget(candidate.holder, candidate.slot);
    }
}
