// Per-thread state of the framework: handle maps, the window being created, the message
// being processed. Windows belong to the thread that made them, so do their maps.
#pragma once
#include "fwwnd.h"
#include "fwctrl.h"
#include <map>
#include <memory>
#include <unordered_map>
#include <typeinfo>
#include <utility>

struct FwThreadState {
    std::unordered_map<HWND, CWnd*> permanentWnd;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> tempWnd;
    std::unordered_map<HMENU, std::unique_ptr<CMenu>> tempMenu;
    std::unordered_map<HDC, std::unique_ptr<CDC>> tempDC;
    std::map<std::pair<HGDIOBJ, const void*>, std::unique_ptr<CGdiObject>> tempGdi;   // by handle and wrapper type
    std::unordered_map<HIMAGELIST, std::unique_ptr<CImageList>> tempImageList;

    // Set while CreateEx waits for its window: the hook binds the first window of that class.
    CWnd* pWndInit = nullptr;
    char initClass[256] = {};   // expected class name, empty for any
    bool initBound = false;

    MSG lastSentMsg = {};       // the message the innermost window procedure is processing

    // A child's WM_COMMAND / WM_NOTIFY handed on by a control bar after the bar offered it to
    // the child's wrapper: the receiver's reflection of that message is skipped once.
    struct Reflected {
        HWND hWndTo = nullptr;
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    } reflected;

    ~FwThreadState();
    void DeleteTempMaps();
};

FwThreadState& FwState();

void FwSetSuperProc(CWnd* pWnd, WNDPROC proc);
// A bound window has gone (after WM_NCDESTROY): the thread's main window ends its loop.
void FwWindowGone(CWnd* pWnd);
// A handler let an exception out: the thread object decides (ProcessWndProcException);
// returns the message's result. `e` is null for exceptions of unknown type.
LRESULT FwWndProcException(const std::exception* e, const MSG* pMsg);
// The fallback result of a message whose processing failed.
LRESULT FwFailedMessageResult(const MSG* pMsg);

// Sends a WM_COMMAND or WM_NOTIFY of a child of the sender on to `hWndTo`, telling it that the
// child's wrapper has already been offered the message (so it is not reflected twice).
LRESULT FwSendReflected(HWND hWndTo, UINT message, WPARAM wParam, LPARAM lParam);

// The text of item `index` of a list or combo box (getLen/getText: LB_ or CB_ messages);
// empty for a missing item.
CString FwListItemText(HWND hWnd, UINT getLen, UINT getText, int index);

// A device context for the printer of a DEVNAMES / DEVMODE pair; null without one.
HDC FwCreatePrinterDC(HGLOBAL hDevNames, HGLOBAL hDevMode);

// A temporary wrapper of type T for a GDI handle the caller does not own.
template <class T>
T* FwTempGdiObject(HGDIOBJ h) {
    if (!h) return nullptr;
    auto& slot = FwState().tempGdi[std::make_pair(h, (const void*)&typeid(T))];
    if (!slot) {
        slot.reset(new T);
        slot->m_hObject = h;
    }
    return static_cast<T*>(slot.get());
}

// Installs the creation hook for pWnd around one CreateWindowEx (or dialog/MDI creation).
class FwCreateHook {
public:
    FwCreateHook(CWnd* pWnd, const char* expectedClass);
    ~FwCreateHook();
    // Whether the hook bound the window (creation got as far as the first message).
    bool Bound() const;

private:
    HHOOK m_hook;
    CWnd* m_prevWnd;
    char m_prevClass[256];
    bool m_prevBound;
};
