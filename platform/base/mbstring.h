// Multibyte string functions of the C run time for the ANSI code page (CP932).
#pragma once

#include <cstddef>

#include "base/wintypes.h"
