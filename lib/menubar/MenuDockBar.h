// The dock bar a menu bar gives each side of its frame: it lays out the bars docked
// there in rows as any dock bar does, except that the menu bar always has a row of its
// own. A bar in front of it in its row ends that row; none follows it.
#pragma once

#include "VantleExport.h"
#include "framework/DockBar.h"

class VANTLE_API CMenuDockBar : public CDockBar {
 public:
  CMenuDockBar() = default;
  ~CMenuDockBar() override;

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
};
