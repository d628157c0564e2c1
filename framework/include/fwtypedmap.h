// CTypedPtrMap: a map over one of the pointer-valued named maps (CMapStringToPtr,
// CMapPtrToPtr, ...) whose values are typed pointers. The map stores the pointers only; who
// owns the objects behind them is the caller's business.
#pragma once
#include "fwcoll.h"

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    explicit CTypedPtrMap(int nBlockSize = 10) : BASE_CLASS(nBlockSize) {}
    template <class ARG_KEY>
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        void* value = nullptr;
        if (!BASE_CLASS::Lookup(key, value)) return FALSE;
        rValue = static_cast<VALUE>(value);
        return TRUE;
    }
    template <class ARG_KEY>
    void SetAt(ARG_KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    void GetNextAssoc(POSITION& pos, KEY& rKey, VALUE& rValue) const {
        void* value = nullptr;
        BASE_CLASS::GetNextAssoc(pos, rKey, value);
        rValue = static_cast<VALUE>(value);
    }
};
