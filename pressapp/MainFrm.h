// CMainFrame: the program's multiple-document main window of class "PresslineMainFrame".
// Owns the general options record, the two PDF option records and the program mode; the
// view and the document reach it as the application's main window.
#pragma once
#include "fw.h"

// The general settings record, stored whole as the binary value "Options" of "Settings".
#pragma pack(push, 4)
struct GENERALOPTIONS {
    int32_t reserved0;            // carried through the general options page unchanged
    int32_t checkPrintableArea;   // placed objects must lie in the printable area
    int32_t maximizeChildren;     // maximise a document window when it is shown
    int32_t units;                // 0 inches, 1 millimetres, 2 points
    int32_t tiffCompression;
    int32_t pngChoice;
    int32_t jpegQuality;          // index into the JPEG quality list
    int32_t openFilterIndex;      // filter index of the File Open dialog
    int32_t unused8;
    int32_t gridX;                // grid step, text units
    int32_t gridY;
    int32_t snapToGrid;
    int32_t startEmptyDoc;        // create an empty document at start
    int32_t startTemplate;        // open the start template at start
};
#pragma pack(pop)
static_assert(sizeof(GENERALOPTIONS) == 56, "GENERALOPTIONS is stored as 56 bytes");

// Resets a record to its defaults.
void SetDefaultGeneralOptions(GENERALOPTIONS& options);

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Sees every message of the message loop first; lets every one pass on.
    BOOL PreProcessMessage(MSG* pMsg);

    int GetUnits() const { return m_Options.units; }
    BOOL GetCheckPrintableArea() const { return m_Options.checkPrintableArea; }
    BOOL GetMaximizeChildren() const { return m_Options.maximizeChildren; }
    BOOL GetStartEmptyDoc() const { return m_Options.startEmptyDoc; }
    BOOL GetStartTemplate() const { return m_Options.startTemplate; }
    BOOL GetSnapToGrid() const { return m_Options.snapToGrid; }
    int GetOpenFilterIndex() const { return m_Options.openFilterIndex; }
    void SetOpenFilterIndex(int index) { m_Options.openFilterIndex = index; }
    int GetProgramMode() const { return m_nProgramMode; }
    int* GetProgramModePtr() { return &m_nProgramMode; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    BOOL RegisterSimilarClass(const char* newName, CREATESTRUCT& cs, UINT iconId);

    GENERALOPTIONS m_Options;
    int m_nProgramMode = 18;
    int m_nCharStep = 20000;
};
