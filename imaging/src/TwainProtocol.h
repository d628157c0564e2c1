// The parts of the TWAIN protocol (TWAIN 1.x on Windows) that acquisition uses:
// structures packed to 2 bytes, the source manager entry point and the codes.
#pragma once
#include <windows.h>
#include <cstdint>

namespace twain {

#pragma pack(push, 2)
typedef char Str32[34];
struct Version {
    uint16_t MajorNum, MinorNum, Language, Country;
    Str32 Info;
};
struct Identity {
    uint32_t Id;
    Version Version;
    uint16_t ProtocolMajor, ProtocolMinor;
    uint32_t SupportedGroups;
    Str32 Manufacturer, ProductFamily, ProductName;
};
struct UserInterface {
    uint16_t ShowUI;
    uint16_t ModalUI;
    HANDLE hParent;
};
struct Event {
    void* pEvent;
    uint16_t TWMessage;
};
struct PendingXfers {
    uint16_t Count;
    uint32_t EOJ;
};
struct Capability {
    uint16_t Cap;
    uint16_t ConType;
    HANDLE hContainer;
};
struct OneValue {
    uint16_t ItemType;
    uint32_t Item;
};
#pragma pack(pop)

static_assert(sizeof(Identity) == 156, "TW_IDENTITY");

typedef uint16_t(WINAPI* DsmEntry)(Identity* origin, Identity* dest, uint32_t dg, uint16_t dat, uint16_t msg, void* data);

enum : uint32_t { DG_CONTROL = 1, DG_IMAGE = 2 };
enum : uint16_t {
    DAT_CAPABILITY = 1, DAT_EVENT = 2, DAT_IDENTITY = 3, DAT_PARENT = 4, DAT_PENDINGXFERS = 5, DAT_USERINTERFACE = 9,
    DAT_IMAGENATIVEXFER = 0x0104,
};
enum : uint16_t {
    MSG_GET = 1, MSG_GETDEFAULT = 3, MSG_GETFIRST = 4, MSG_GETNEXT = 5, MSG_SET = 6, MSG_RESET = 7,
    MSG_XFERREADY = 0x101, MSG_CLOSEDSREQ = 0x102, MSG_CLOSEDSOK = 0x103,
    MSG_OPENDSM = 0x301, MSG_CLOSEDSM = 0x302, MSG_OPENDS = 0x401, MSG_CLOSEDS = 0x402, MSG_USERSELECT = 0x403,
    MSG_DISABLEDS = 0x501, MSG_ENABLEDS = 0x502, MSG_PROCESSEVENT = 0x601, MSG_ENDXFER = 0x701,
};
enum : uint16_t {
    TWRC_SUCCESS = 0, TWRC_FAILURE = 1, TWRC_CHECKSTATUS = 2, TWRC_CANCEL = 3, TWRC_DSEVENT = 4, TWRC_NOTDSEVENT = 5,
    TWRC_XFERDONE = 6, TWRC_ENDOFLIST = 7,
};
enum : uint16_t { TWON_ONEVALUE = 5, TWTY_UINT16 = 4, TWTY_FIX32 = 7 };
enum : uint16_t { ICAP_XRESOLUTION = 0x1118, ICAP_YRESOLUTION = 0x1119, ICAP_BITDEPTH = 0x112B };

} // namespace twain
