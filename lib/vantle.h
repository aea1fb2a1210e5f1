// Vantle: the library of reusable window classes. Its exported classes are declared here.
#pragma once

#include "VantleExport.h"
#include "hooks/SubclassWnd.h"
#include "hyperlink/HyperLink.h"
