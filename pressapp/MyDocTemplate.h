// CMyDocTemplate: the one document template (resource 379) binding CLeafmarkDoc, CChildFrame
// and CLeafmarkView.
#pragma once
#include "fw.h"

class CMyDocTemplate : public CMultiDocTemplate {
public:
    CMyDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
        : CMultiDocTemplate(resourceId, docClass, frameClass, viewClass) {}
};
