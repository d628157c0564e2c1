// The imaging library in one include.
#pragma once
#include "lbase.h"
#include "lbitmap.h"
#include "lbitmaplist.h"
#include "lmemfile.h"
#include "lchange.h"
#include "ldialog.h"
#include "ltwain.h"
