// The framework in one include.
#pragma once
#include "fwstring.h"
#include "fwexcept.h"
#include "fwfile.h"
#include "fwarchive.h"
#include "fwapp.h"
#include "fwobject.h"
#include "fwtypes.h"
#include "fwcoll.h"
