// CMyDocTemplate: the one document template (resource 379) binding CLeafmarkDoc, CChildFrame
// and CLeafmarkView. Tells the main frame when a document leaves the template.
#pragma once
#include "fw.h"

class CMyDocTemplate : public CMultiDocTemplate {
public:
    CMyDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
        : CMultiDocTemplate(resourceId, docClass, frameClass, viewClass) {}

    void AddDocument(CDocument* pDoc) override;
    // The framework's removal, then the main frame's DocumentRemoved.
    void RemoveDocument(CDocument* pDoc) override;
};
