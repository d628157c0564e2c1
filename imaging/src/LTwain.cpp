// LScanner and LTwain: acquisition through the TWAIN source manager, native transfers
// (each page a packed DIB handle), events passed through the source manager in our own
// message loop.
#include "ltwain.h"
#include "lchange.h"
#include "Guard.h"
#include "TwainProtocol.h"
#include "fwhandles.h"
#include <cstring>

using namespace twain;

int LScanner::SetWindow(HWND window)
{
    m_window = window;
    return SUCCESS;
}

int LScanner::SetBitmap(LBitmapBase* bitmap)
{
    m_bitmap = bitmap;
    return SUCCESS;
}

struct LTwain::Session {
    HMODULE module = nullptr;
    DsmEntry entry = nullptr;
    Identity app = {};
    Identity source = {};
    bool sourceChosen = false;
    bool open = false;
    HWND window = nullptr;        // the window the source manager was opened with
    HWND ownWindow = nullptr;     // made when the caller gave none

    ~Session()
    {
        Close();
        if (ownWindow)
            DestroyWindow(ownWindow);
        if (module)
            FreeLibrary(module);
    }
    uint16_t Call(Identity* dest, uint32_t dg, uint16_t dat, uint16_t msg, void* data)
    {
        return entry(&app, dest, dg, dat, msg, data);
    }
    // Loads the source manager and opens it for `window` (a hidden one of ours when null).
    int Open(HWND parent)
    {
        if (open)
            return SUCCESS;
        if (!module) {
            module = LoadLibraryA("twain_32.dll");
            if (!module)
                return LERR_TWAIN_NOT_AVAILABLE;
            entry = reinterpret_cast<DsmEntry>(reinterpret_cast<void*>(GetProcAddress(module, "DSM_Entry")));
            if (!entry)
                return LERR_TWAIN_NOT_AVAILABLE;
        }
        if (!parent) {
            if (!ownWindow)
                ownWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
            parent = ownWindow;
        }
        window = parent;
        app = Identity{};
        app.Version.MajorNum = 1;
        app.Version.Language = 2;   // English
        app.Version.Country = 1;    // USA
        strcpy(app.Version.Info, "1.10");
        app.ProtocolMajor = 1;
        app.ProtocolMinor = 9;
        app.SupportedGroups = DG_CONTROL | DG_IMAGE;
        strcpy(app.Manufacturer, "Pressline");
        strcpy(app.ProductFamily, "Pressline");
        strcpy(app.ProductName, "Pressline");
        HWND w = window;
        if (Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &w) != TWRC_SUCCESS)
            return LERR_TWAIN_NOT_AVAILABLE;
        open = true;
        return SUCCESS;
    }
    void Close()
    {
        if (!open)
            return;
        HWND w = window;
        Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &w);
        open = false;
    }
};

LTwain::LTwain() = default;

LTwain::~LTwain()
{
    delete m_session;
}

int LTwain::SetWindow(HWND window)
{
    return LScanner::SetWindow(window);
}

int LTwain::SetBitmap(LBitmapBase* bitmap)
{
    return LScanner::SetBitmap(bitmap);
}

int LTwain::EnumSourcesCallBack(const char*)
{
    return SUCCESS;
}

int LTwain::AcquireCallBack(LBitmapBase*)
{
    return SUCCESS;
}

BOOL LTwain::IsAvailable()
{
    if (!m_session)
        m_session = new Session;
    return m_session->Open(m_window) == SUCCESS;
}

int LTwain::EnumSources(unsigned)
{
    return imaging::Guarded([&]() -> int {
        if (!IsAvailable())
            return LERR_TWAIN_NOT_AVAILABLE;
        Identity id = {};
        uint16_t rc = m_session->Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &id);
        while (rc == TWRC_SUCCESS) {
            id.ProductName[sizeof id.ProductName - 1] = '\0';
            if (EnumSourcesCallBack(id.ProductName) != SUCCESS)
                break;
            id = Identity{};
            rc = m_session->Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &id);
        }
        return rc == TWRC_FAILURE ? LERR_TWAIN_FAILED : SUCCESS;
    });
}

int LTwain::Select()
{
    return imaging::Guarded([&]() -> int {
        if (!IsAvailable())
            return LERR_TWAIN_NOT_AVAILABLE;
        Identity id = {};
        uint16_t rc = m_session->Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &id);
        if (rc == TWRC_CANCEL)
            return LERR_USER_ABORT;
        if (rc != TWRC_SUCCESS)
            return LERR_TWAIN_FAILED;
        m_session->source = id;
        m_session->sourceChosen = true;
        return SUCCESS;
    });
}

int LTwain::SetProperties(const LTWAINPROPERTIES* properties)
{
    if (!properties || properties->XResolution < 0 || properties->YResolution < 0 || properties->XResolution > 32767 ||
        properties->YResolution > 32767 || properties->BitsPerPixel < 0 || properties->BitsPerPixel > 48)
        return LERR_INV_PARAMETER;
    m_properties = *properties;
    return SUCCESS;
}

int LTwain::GetProperties(LTWAINPROPERTIES* properties)
{
    if (!properties)
        return LERR_INV_PARAMETER;
    *properties = m_properties;
    return SUCCESS;
}

int LTwain::CloseSession()
{
    if (m_session)
        m_session->Close();
    return SUCCESS;
}

namespace {

// Sets one capability of the open source to a single value; failures are the source's
// choice to keep its own setting.
void SetOneValue(LTwain::Session& s, uint16_t cap, uint16_t type, uint32_t value)
{
    OneValue one = {};
    one.ItemType = type;
    one.Item = value;
    ScopedGlobal container(GlobalFromBytes(&one, sizeof one));
    if (!container)
        return;
    Capability c = {cap, TWON_ONEVALUE, container.Get()};
    s.Call(&s.source, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &c);
}

} // namespace

int LTwain::Acquire(unsigned flags)
{
    return imaging::Guarded([&]() -> int {
        if (!IsAvailable())
            return LERR_TWAIN_NOT_AVAILABLE;
        Session& s = *m_session;
        if (!s.sourceChosen) {
            s.source = Identity{};
            if (s.Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &s.source) != TWRC_SUCCESS)
                return LERR_TWAIN_FAILED;
        }
        if (s.Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &s.source) != TWRC_SUCCESS)
            return LERR_TWAIN_FAILED;
        // Resolution as a fixed-point value: whole part in the low word.
        if (m_properties.XResolution)
            SetOneValue(s, ICAP_XRESOLUTION, TWTY_FIX32, (uint32_t)m_properties.XResolution);
        if (m_properties.YResolution)
            SetOneValue(s, ICAP_YRESOLUTION, TWTY_FIX32, (uint32_t)m_properties.YResolution);
        if (m_properties.BitsPerPixel)
            SetOneValue(s, ICAP_BITDEPTH, TWTY_UINT16, (uint32_t)m_properties.BitsPerPixel);

        UserInterface ui = {(uint16_t)((flags & LTWAIN_SHOW_USER_INTERFACE) ? 1 : 0),
                            (uint16_t)((flags & LTWAIN_MODAL_USER_INTERFACE) ? 1 : 0), s.window};
        int result = SUCCESS;
        if (s.Call(&s.source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) != TWRC_SUCCESS) {
            s.Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &s.source);
            return LERR_TWAIN_FAILED;
        }
        LBitmapBase own;
        LBitmapBase* target = m_bitmap ? m_bitmap : &own;
        bool done = false;
        MSG msg;
        while (!done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
            Event event = {&msg, 0};
            if (s.Call(&s.source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) != TWRC_DSEVENT) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                continue;
            }
            if (event.TWMessage == MSG_CLOSEDSREQ || event.TWMessage == MSG_CLOSEDSOK) {
                done = true;
                continue;
            }
            if (event.TWMessage != MSG_XFERREADY)
                continue;
            // One page after the other until the source has none left or we stop.
            PendingXfers pending = {1, 0};
            while (pending.Count != 0) {
                // Each page's transfer is one step of the progress; a cancel there ends the job.
                int status = ReportStatus(0);
                if (status != SUCCESS) {
                    result = status;
                    s.Call(&s.source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
                    pending.Count = 0;
                    done = true;
                    break;
                }
                uintptr_t handle = 0;
                uint16_t rc = s.Call(&s.source, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &handle);
                if (rc == TWRC_XFERDONE) {
                    HGLOBAL dib = reinterpret_cast<HGLOBAL>(handle);
                    int got = LChange::ChangeFromDIB(target, dib);
                    if (got != SUCCESS)
                        GlobalFree(dib);
                    s.Call(&s.source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
                    int answer = got != SUCCESS ? got : ReportStatus(100);
                    if (answer == SUCCESS && IsCallBackEnabled())
                        answer = AcquireCallBack(target);
                    if (answer != SUCCESS) {
                        result = answer;
                        if (pending.Count != 0)
                            s.Call(&s.source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
                        pending.Count = 0;
                        done = true;
                    }
                } else if (rc == TWRC_CANCEL) {
                    s.Call(&s.source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
                } else {
                    result = LERR_TWAIN_FAILED;
                    s.Call(&s.source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
                    pending.Count = 0;
                    done = true;
                }
            }
            // Without the source's own dialog the job ends with the last page.
            if (!ui.ShowUI)
                done = true;
        }
        s.Call(&s.source, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
        s.Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &s.source);
        return result;
    });
}
