// Vantle: the library of reusable window classes. Its exported classes are declared here.
#pragma once

#include "VantleExport.h"
#include "coolmenu/CoolMenuManager.h"
#include "dragger/FullDragger.h"
#include "framestate/FrameStateSaver.h"
#include "hooks/SubclassWnd.h"
#include "hyperlink/HyperLink.h"
#include "menubar/MenuBar.h"
#include "menubar/MenuBarElement.h"
#include "menubar/MenuDockBar.h"
