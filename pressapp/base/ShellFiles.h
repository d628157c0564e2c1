// File names as the system's file systems compare them, and the shell's drop handles.
#pragma once
#include <vector>
#include "fw.h"

// TRUE when the two file names name the same file on the system's file systems, which ignore
// the case of letters (compared as they do, without the user's locale).
BOOL IsSameFileName(const char* a, const char* b);

// A drop handle holding `names` at `point` (client coordinates), in movable global memory as
// the shell makes them; null when it cannot be made.
HGLOBAL MakeDropHandle(const std::vector<CString>& names, POINT point);
