// Collections: CArray, CList and CMap templates and the classic named collections.
//
// Indexes and counts are int (the program is 32-bit and its data fits). An index outside
// the array, or a null POSITION handed to a list, throws CInvalidArgException instead of
// touching memory it does not own. References returned by an array are valid until the
// array grows or shrinks; list and map elements never move.
#pragma once
#include "fwobject.h"
#include "fwstring.h"
#include "fwexcept.h"
#include <vector>
#include <list>
#include <unordered_map>
#include <utility>

// An opaque place in a list or map (a node), null before the head and after the tail.
struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;

    int GetSize() const { return (int)m_data.size(); }
    int GetCount() const { return (int)m_data.size(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    int GetUpperBound() const { return (int)m_data.size() - 1; }
    // New elements are value-initialized; the growth step is the container's own.
    void SetSize(int nNewSize, int nGrowBy = -1) {
        (void)nGrowBy;
        if (nNewSize < 0) AfxThrowInvalidArgException();
        m_data.resize(nNewSize);
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(int i) const { return m_data[Check(i)]; }
    TYPE& GetAt(int i) { return m_data[Check(i)]; }
    void SetAt(int i, ARG_TYPE e) { m_data[Check(i)] = e; }
    const TYPE& ElementAt(int i) const { return m_data[Check(i)]; }
    TYPE& ElementAt(int i) { return m_data[Check(i)]; }
    const TYPE& operator[](int i) const { return m_data[Check(i)]; }
    TYPE& operator[](int i) { return m_data[Check(i)]; }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    void SetAtGrow(int i, ARG_TYPE e) {
        if (i < 0) AfxThrowInvalidArgException();
        TYPE copy(e);   // `e` may refer into this array, which the resize may move
        if (i >= GetSize()) m_data.resize(i + 1);
        m_data[i] = std::move(copy);
    }
    int Add(ARG_TYPE e) {
        TYPE copy(e);
        m_data.push_back(std::move(copy));
        return GetSize() - 1;
    }
    // Appends the other array's elements; returns the index of the first one appended.
    int Append(const CArray& src) {
        int first = GetSize();
        if (&src == this) {
            std::vector<TYPE> copy(m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        } else {
            m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        }
        return first;
    }
    void Copy(const CArray& src) { if (&src != this) m_data = src.m_data; }

    // Inserts `count` copies before index i; an index at or past the end appends.
    void InsertAt(int i, ARG_TYPE e, int count = 1) {
        if (i < 0 || count < 0) AfxThrowInvalidArgException();
        TYPE copy(e);
        if (i > GetSize()) m_data.resize(i);
        m_data.insert(m_data.begin() + i, count, copy);
    }
    void InsertAt(int i, const CArray* src) {
        if (i < 0 || !src) AfxThrowInvalidArgException();
        std::vector<TYPE> copy(src->m_data);
        if (i > GetSize()) m_data.resize(i);
        m_data.insert(m_data.begin() + i, copy.begin(), copy.end());
    }
    void RemoveAt(int i, int count = 1) {
        if (i < 0 || count < 0 || i + count > GetSize()) AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + i, m_data.begin() + i + count);
    }

private:
    size_t Check(int i) const {
        if (i < 0 || i >= GetSize()) AfxThrowInvalidArgException();
        return (size_t)i;
    }
    std::vector<TYPE> m_data;
};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct CNode : __POSITION {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
        CNode(ARG_TYPE value) : pNext(nullptr), pPrev(nullptr), data(value) {}
    };

public:
    // The block size of the classic allocator; nodes are allocated one by one here.
    explicit CList(int nBlockSize = 10) { (void)nBlockSize; }
    ~CList() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pTail)->data; }
    TYPE RemoveHead() { CNode* n = NonEmpty(m_pHead); TYPE v(n->data); Unlink(n); return v; }
    TYPE RemoveTail() { CNode* n = NonEmpty(m_pTail); TYPE v(n->data); Unlink(n); return v; }

    POSITION AddHead(ARG_TYPE e) { return InsertBefore(m_pHead ? (POSITION)m_pHead : nullptr, e); }
    POSITION AddTail(ARG_TYPE e) { return InsertAfter(m_pTail ? (POSITION)m_pTail : nullptr, e); }
    void AddHead(const CList* other) {
        if (!other) AfxThrowInvalidArgException();
        CList copy;
        copy.AddTail(other);
        for (CNode* n = copy.m_pTail; n; n = n->pPrev) AddHead(n->data);
    }
    void AddTail(const CList* other) {
        if (!other) AfxThrowInvalidArgException();
        CNode* last = other->m_pTail;   // stop there even when `other` is this list
        for (CNode* n = other->m_pHead; n; n = n->pNext) {
            AddTail(n->data);
            if (n == last) break;
        }
    }
    void RemoveAll() {
        while (m_pHead) Unlink(m_pHead);
    }

    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }
    // Returns the element at pos and moves pos to the next one (null after the tail).
    TYPE& GetNext(POSITION& pos) { CNode* n = Node(pos); pos = n->pNext; return n->data; }
    const TYPE& GetNext(POSITION& pos) const { CNode* n = Node(pos); pos = n->pNext; return n->data; }
    TYPE& GetPrev(POSITION& pos) { CNode* n = Node(pos); pos = n->pPrev; return n->data; }
    const TYPE& GetPrev(POSITION& pos) const { CNode* n = Node(pos); pos = n->pPrev; return n->data; }
    TYPE& GetAt(POSITION pos) { return Node(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return Node(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE e) { Node(pos)->data = e; }
    void RemoveAt(POSITION pos) { Unlink(Node(pos)); }

    // A null pos inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, ARG_TYPE e) {
        CNode* n = new CNode(e);
        CNode* next = pos ? Node(pos) : m_pHead;
        n->pNext = next;
        n->pPrev = next ? next->pPrev : m_pTail;
        Link(n);
        return n;
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE e) {
        CNode* n = new CNode(e);
        CNode* prev = pos ? Node(pos) : m_pTail;
        n->pPrev = prev;
        n->pNext = prev ? prev->pNext : m_pHead;
        Link(n);
        return n;
    }

    // The first element equal to `value` after `startAfter` (from the head when null).
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
        CNode* n = startAfter ? Node(startAfter)->pNext : m_pHead;
        for (; n; n = n->pNext)
            if (n->data == value) return n;
        return nullptr;
    }
    // The position of the zero-based index, null when out of range.
    POSITION FindIndex(int index) const {
        if (index < 0 || index >= m_nCount) return nullptr;
        CNode* n = m_pHead;
        while (index-- > 0) n = n->pNext;
        return n;
    }

private:
    static CNode* Node(POSITION pos) {
        if (!pos || pos == BEFORE_START_POSITION) AfxThrowInvalidArgException();
        return static_cast<CNode*>(pos);
    }
    static CNode* NonEmpty(CNode* n) {
        if (!n) AfxThrowInvalidArgException();
        return n;
    }
    void Link(CNode* n) {
        if (n->pPrev) n->pPrev->pNext = n; else m_pHead = n;
        if (n->pNext) n->pNext->pPrev = n; else m_pTail = n;
        ++m_nCount;
    }
    void Unlink(CNode* n) {
        if (n->pPrev) n->pPrev->pNext = n->pNext; else m_pHead = n->pNext;
        if (n->pNext) n->pNext->pPrev = n->pPrev; else m_pTail = n->pPrev;
        --m_nCount;
        delete n;
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    int m_nCount = 0;
};

template <class KEY>
struct CMapKeyHash {
    size_t operator()(const KEY& k) const { return std::hash<KEY>()(k); }
};
template <>
struct CMapKeyHash<CString> {
    size_t operator()(const CString& k) const { return std::hash<std::string>()(k.str()); }
};

// A hash map. Iteration (GetStartPosition / GetNextAssoc) visits the entries in the order
// they were first added.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    struct CAssoc : __POSITION {
        KEY key;
        VALUE value;
        CAssoc(const KEY& k) : key(k), value() {}
    };
    typedef std::list<CAssoc> List;

public:
    explicit CMap(int nBlockSize = 10) { (void)nBlockSize; }

    int GetCount() const { return (int)m_list.size(); }
    int GetSize() const { return (int)m_list.size(); }
    BOOL IsEmpty() const { return m_list.empty(); }
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) { (void)bAllocNow; m_index.reserve(hashSize); }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        auto it = m_index.find(KEY(key));
        if (it == m_index.end()) return FALSE;
        rValue = it->second->value;
        return TRUE;
    }
    // The value of `key`, added (value-initialized) when missing.
    VALUE& operator[](ARG_KEY key) {
        KEY k(key);
        auto it = m_index.find(k);
        if (it != m_index.end()) return it->second->value;
        m_list.emplace_back(k);
        auto last = std::prev(m_list.end());
        m_index.emplace(k, last);
        return last->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key) {
        auto it = m_index.find(KEY(key));
        if (it == m_index.end()) return FALSE;
        m_list.erase(it->second);
        m_index.erase(it);
        return TRUE;
    }
    void RemoveAll() { m_index.clear(); m_list.clear(); }

    POSITION GetStartPosition() const {
        return m_list.empty() ? nullptr : (POSITION)&m_list.front();
    }
    void GetNextAssoc(POSITION& pos, KEY& rKey, VALUE& rValue) const {
        if (!pos) AfxThrowInvalidArgException();
        const CAssoc* a = static_cast<const CAssoc*>(pos);
        auto it = m_index.find(a->key);
        if (it == m_index.end() || &*it->second != a) AfxThrowInvalidArgException();
        rKey = a->key;
        rValue = a->value;
        auto next = std::next(it->second);
        pos = next == m_list.end() ? nullptr : (POSITION)&*next;
    }

private:
    List m_list;
    std::unordered_map<KEY, typename List::iterator, CMapKeyHash<KEY>> m_index;
};

// Pointer-holding collections whose elements are typed pointers over a void* or CObject* base.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(int i) const { return (TYPE)BASE_CLASS::GetAt(i); }
    TYPE& ElementAt(int i) { return (TYPE&)BASE_CLASS::ElementAt(i); }
    void SetAt(int i, TYPE p) { BASE_CLASS::SetAt(i, p); }
    void SetAtGrow(int i, TYPE p) { BASE_CLASS::SetAtGrow(i, p); }
    int Add(TYPE p) { return BASE_CLASS::Add(p); }
    void InsertAt(int i, TYPE p, int count = 1) { BASE_CLASS::InsertAt(i, p, count); }
    TYPE operator[](int i) const { return (TYPE)BASE_CLASS::operator[](i); }
    TYPE& operator[](int i) { return (TYPE&)BASE_CLASS::operator[](i); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(int nBlockSize = 10) : BASE_CLASS(nBlockSize) {}
    TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
    TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
    TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
    POSITION AddHead(TYPE p) { return BASE_CLASS::AddHead(p); }
    POSITION AddTail(TYPE p) { return BASE_CLASS::AddTail(p); }
    TYPE& GetNext(POSITION& pos) { return (TYPE&)BASE_CLASS::GetNext(pos); }
    TYPE GetNext(POSITION& pos) const { return (TYPE)BASE_CLASS::GetNext(pos); }
    TYPE& GetPrev(POSITION& pos) { return (TYPE&)BASE_CLASS::GetPrev(pos); }
    TYPE GetPrev(POSITION& pos) const { return (TYPE)BASE_CLASS::GetPrev(pos); }
    TYPE& GetAt(POSITION pos) { return (TYPE&)BASE_CLASS::GetAt(pos); }
    TYPE GetAt(POSITION pos) const { return (TYPE)BASE_CLASS::GetAt(pos); }
    void SetAt(POSITION pos, TYPE p) { BASE_CLASS::SetAt(pos, p); }
    POSITION InsertBefore(POSITION pos, TYPE p) { return BASE_CLASS::InsertBefore(pos, p); }
    POSITION InsertAfter(POSITION pos, TYPE p) { return BASE_CLASS::InsertAfter(pos, p); }
};

#define FW_NAMED_ARRAY(name, TYPE, ARG_TYPE) \
    class name : public CArray<TYPE, ARG_TYPE> { DECLARE_DYNAMIC(name) };
#define FW_NAMED_LIST(name, TYPE, ARG_TYPE) \
    class name : public CList<TYPE, ARG_TYPE> { \
        DECLARE_DYNAMIC(name) \
        explicit name(int nBlockSize = 10) : CList<TYPE, ARG_TYPE>(nBlockSize) {} };
#define FW_NAMED_MAP(name, KEY, ARG_KEY, VALUE, ARG_VALUE) \
    class name : public CMap<KEY, ARG_KEY, VALUE, ARG_VALUE> { \
        DECLARE_DYNAMIC(name) \
        explicit name(int nBlockSize = 10) : CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>(nBlockSize) {} };

FW_NAMED_ARRAY(CByteArray, BYTE, BYTE)
FW_NAMED_ARRAY(CWordArray, WORD, WORD)
FW_NAMED_ARRAY(CDWordArray, DWORD, DWORD)
FW_NAMED_ARRAY(CUIntArray, UINT, UINT)
FW_NAMED_ARRAY(CPtrArray, void*, void*)
FW_NAMED_ARRAY(CObArray, CObject*, CObject*)
FW_NAMED_ARRAY(CStringArray, CString, const char*)
FW_NAMED_LIST(CPtrList, void*, void*)
FW_NAMED_LIST(CObList, CObject*, CObject*)
FW_NAMED_LIST(CStringList, CString, const char*)
FW_NAMED_MAP(CMapStringToPtr, CString, const char*, void*, void*)
FW_NAMED_MAP(CMapStringToOb, CString, const char*, CObject*, CObject*)
FW_NAMED_MAP(CMapStringToString, CString, const char*, CString, const char*)
FW_NAMED_MAP(CMapPtrToPtr, void*, void*, void*, void*)
FW_NAMED_MAP(CMapWordToPtr, WORD, WORD, void*, void*)

#undef FW_NAMED_ARRAY
#undef FW_NAMED_LIST
#undef FW_NAMED_MAP
