// The platform's programming interface in one include, as a program built for the
// window system expects it.
#pragma once

#include "base/wintypes.h"
#include "base/winbase.h"
#include "base/mbstring.h"
#include "gdi/wingdi.h"
#include "user/winuser.h"
