// LScanner and LTwain: image acquisition through the TWAIN source manager ("twain_32.dll").
// Each acquired page lands in the bitmap given by SetBitmap and is handed to AcquireCallBack.
#pragma once
#include "lbitmap.h"

// Flags of LTwain::Acquire.
enum : unsigned {
    LTWAIN_SHOW_USER_INTERFACE = 0x0001,   // let the source show its own dialog
    LTWAIN_MODAL_USER_INTERFACE = 0x0002,  // the source's dialog is modal to the window
    LTWAIN_NATIVE_TRANSFER = 0x0008,       // pages arrive as device-independent bitmaps
};

struct LTWAINPROPERTIES {
    int XResolution = 0;     // dots per inch; 0 leaves the source's choice
    int YResolution = 0;
    int BitsPerPixel = 0;    // 0 leaves the source's choice
};

class LScanner : public LBase {
public:
    // The window that owns the sources' dialogs and receives their messages.
    virtual int SetWindow(HWND window);
    // The bitmap each acquired page is put into.
    virtual int SetBitmap(LBitmapBase* bitmap);
protected:
    HWND m_window = nullptr;
    LBitmapBase* m_bitmap = nullptr;
};

class LTwain : public LScanner {
public:
    LTwain();
    ~LTwain() override;
    int SetWindow(HWND window) override;
    int SetBitmap(LBitmapBase* bitmap) override;
    // Called by EnumSources for each source; SUCCESS to go on.
    virtual int EnumSourcesCallBack(const char* sourceName);
    // Called by Acquire for each page, with the page in `bitmap`; SUCCESS to go on, any
    // other value stops the acquisition. Called only while EnableCallBack is on.
    virtual int AcquireCallBack(LBitmapBase* bitmap);
    // Acquires pages from the selected (or default) source until it has no more, the
    // user cancels or a callback stops it.
    virtual int Acquire(unsigned flags);
    // TRUE when a TWAIN source manager can be loaded.
    virtual BOOL IsAvailable();
    virtual int EnumSources(unsigned flags);
    // The source manager's source selection dialog.
    virtual int Select();
    virtual int SetProperties(const LTWAINPROPERTIES* properties);
    virtual int GetProperties(LTWAINPROPERTIES* properties);
    // Closes the source manager (a later call opens it again).
    virtual int CloseSession();

    struct Session;   // the source manager connection (internal)

private:
    Session* m_session = nullptr;
    LTWAINPROPERTIES m_properties;
};
