// Fixed entries of a dialog's list and combo boxes, kept in the resource module as a DLGINIT
// resource (type 240) named as the dialog: records of {WORD control id, WORD message, DWORD byte
// length, bytes}, ended by a WORD 0.
#pragma once
#include "fwwnd.h"

#define FW_RT_DLGINIT 240

// Sends the entries of the DLGINIT resource `templateName` of the resource module to the controls
// of pDlg. Only CB_ADDSTRING and LB_ADDSTRING records are sent, and only with a text that ends
// inside its record. TRUE when the dialog has no such resource or every record was well formed;
// FALSE when a record runs past the end of the resource (the records before it are sent).
BOOL ExecuteDlgInit(CWnd* pDlg, const char* templateName);

// The same over a block of bytes already in memory.
BOOL ExecuteDlgInit(CWnd* pDlg, const void* data, size_t size);
