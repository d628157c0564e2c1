// SendFilesByMail: sends files as the attachments of one mail through the simple mail
// interface of the mail library (its MAPISendDocuments: the mail program's send window opens
// with the files attached). Nothing happens for an empty list. The user hears of a library that
// cannot be loaded (61840), of one without the function (61841) and of a send that failed
// (61842); a send the user cancelled or whose log-on failed is not reported.
#pragma once
#include "fw.h"

class CMailState;

void SendFilesByMail(const CStringList& files);
// The same through the given mail state instead of the program's.
void SendFilesByMail(CMailState& state, const CStringList& files);
