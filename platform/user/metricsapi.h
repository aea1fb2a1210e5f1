#pragma once

#include "base/wintypes.h"
#include "gdi/wingdi.h"
