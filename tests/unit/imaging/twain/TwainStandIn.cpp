// A TWAIN source manager of our own for the acquisition tests ("twain_32.dll", loaded
// instead of the system's). It offers two sources; the opened source delivers three pages
// of 100, 110 and 120 x 50 pixels, each in its own colour, at the resolution the
// application set (200 dpi when none), then asks to be closed.
#include "TwainProtocol.h"
#include <cstring>

using namespace twain;

namespace {

const char* const kSources[2] = {"Stand-in Scanner A", "Stand-in Scanner B"};
const UINT kReady = WM_APP + 0x2A1, kClose = WM_APP + 0x2A2;
HWND g_window = nullptr;
int g_next = 0, g_pages = 0, g_delivered = 0, g_resolution = 200;
// Each opening of the source is a session; a close request left queued by an earlier one is ignored.
int g_session = 0;
bool g_enabled = false;

void Fill(Identity* id, int index)
{
    memset(id, 0, sizeof *id);
    id->Id = (uint32_t)(100 + index);
    id->ProtocolMajor = 1;
    id->SupportedGroups = DG_CONTROL | DG_IMAGE;
    strcpy(id->Manufacturer, "Pressline tests");
    strcpy(id->ProductName, kSources[index]);
}

HGLOBAL Page(int n)
{
    const int w = 100 + n * 10, h = 50, stride = (w * 3 + 3) & ~3;
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + (size_t)stride * h);
    BITMAPINFOHEADER* b = static_cast<BITMAPINFOHEADER*>(GlobalLock(g));
    b->biSize = sizeof *b;
    b->biWidth = w;
    b->biHeight = h;
    b->biPlanes = 1;
    b->biBitCount = 24;
    b->biXPelsPerMeter = b->biYPelsPerMeter = (LONG)(g_resolution / 0.0254 + 0.5);
    BYTE* bits = reinterpret_cast<BYTE*>(b + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bits[y * stride + x * 3] = (BYTE)(n * 60);
            bits[y * stride + x * 3 + 1] = 128;
            bits[y * stride + x * 3 + 2] = (BYTE)(255 - n * 60);
        }
    GlobalUnlock(g);
    return g;
}

} // namespace

extern "C" uint16_t WINAPI DSM_Entry(Identity*, Identity* dest, uint32_t dg, uint16_t dat, uint16_t msg, void* data)
{
    if (dg == DG_CONTROL && dat == DAT_PARENT) {
        if (msg == MSG_OPENDSM)
            g_window = *static_cast<HWND*>(data);
        return TWRC_SUCCESS;
    }
    if (dg == DG_CONTROL && dat == DAT_IDENTITY) {
        Identity* id = static_cast<Identity*>(data);
        switch (msg) {
        case MSG_GETFIRST: g_next = 0; [[fallthrough]];
        case MSG_GETNEXT:
            if (g_next >= 2)
                return TWRC_ENDOFLIST;
            Fill(id, g_next++);
            return TWRC_SUCCESS;
        case MSG_GETDEFAULT:
        case MSG_USERSELECT: Fill(id, 0); return TWRC_SUCCESS;
        case MSG_OPENDS: g_pages = 3; g_delivered = 0; ++g_session; return TWRC_SUCCESS;
        case MSG_CLOSEDS: return TWRC_SUCCESS;
        }
        return TWRC_FAILURE;
    }
    if (!dest)
        return TWRC_FAILURE;
    if (dg == DG_CONTROL && dat == DAT_CAPABILITY && msg == MSG_SET) {
        Capability* c = static_cast<Capability*>(data);
        if (c->Cap == ICAP_XRESOLUTION) {
            OneValue* v = static_cast<OneValue*>(GlobalLock(c->hContainer));
            g_resolution = (int)(v->Item & 0xFFFF);
            GlobalUnlock(c->hContainer);
        }
        return TWRC_SUCCESS;
    }
    if (dg == DG_CONTROL && dat == DAT_USERINTERFACE) {
        g_enabled = msg == MSG_ENABLEDS;
        if (g_enabled)
            PostMessageA(g_window, kReady, 0, 0);
        return TWRC_SUCCESS;
    }
    if (dg == DG_CONTROL && dat == DAT_EVENT && msg == MSG_PROCESSEVENT) {
        Event* e = static_cast<Event*>(data);
        const MSG* m = static_cast<const MSG*>(e->pEvent);
        e->TWMessage = 0;
        if (m->message == kReady && g_enabled) {
            e->TWMessage = MSG_XFERREADY;
            return TWRC_DSEVENT;
        }
        if (m->message == kClose && g_enabled && (int)m->wParam == g_session) {
            e->TWMessage = MSG_CLOSEDSREQ;
            return TWRC_DSEVENT;
        }
        return TWRC_NOTDSEVENT;
    }
    if (dg == DG_IMAGE && dat == DAT_IMAGENATIVEXFER && msg == MSG_GET) {
        if (g_delivered >= g_pages)
            return TWRC_FAILURE;
        *static_cast<uintptr_t*>(data) = reinterpret_cast<uintptr_t>(Page(g_delivered++));
        return TWRC_XFERDONE;
    }
    if (dg == DG_CONTROL && dat == DAT_PENDINGXFERS) {
        PendingXfers* p = static_cast<PendingXfers*>(data);
        if (msg == MSG_RESET)
            g_pages = g_delivered;
        p->Count = (uint16_t)(g_pages - g_delivered);
        if (p->Count == 0)
            PostMessageA(g_window, kClose, (WPARAM)g_session, 0);
        return TWRC_SUCCESS;
    }
    return TWRC_FAILURE;
}
