// The platform's programming interface in one include, as a program built for the
// window system expects it.
#pragma once

#include "base/wintypes.h"
#include "base/winbase.h"
#include "base/mbstring.h"
#include "base/winreg.h"
#include "gdi/wingdi.h"
#include "user/winuser.h"
#include "user/clipboardapi.h"
#include "controls/buttonapi.h"
#include "controls/editapi.h"
#include "controls/staticapi.h"
#include "controls/listboxapi.h"
#include "controls/comboboxapi.h"
#include "controls/scrollbarapi.h"
#include "controls/statusbarapi.h"
#include "controls/tooltipapi.h"
#include "controls/toolbarapi.h"
#include "controls/commctrl.h"
#include "shell/shellapi.h"
#include "controls/commdlgapi.h"
#include "controls/prshtapi.h"
