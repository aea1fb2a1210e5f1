#pragma once

#include "base/wintypes.h"
