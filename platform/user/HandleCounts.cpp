/*
 * Takes a snapshot of the live handles by kind: menus come from the menu code's own count,
 * everything else from the GDI handle table.
 */
#include "user/HandleCounts.h"

#include "gdi/HandleTable.h"
#include "user/Menu.h"

namespace user {

HandleCounts CountHandles() {
  using gdi::HandleTable;
  using gdi::ObjectKind;
  HandleCounts c;
  c.menus = LiveMenuCount();
  c.bitmaps = HandleTable::Count(ObjectKind::Bitmap);
  c.dcs = HandleTable::Count(ObjectKind::Dc) + HandleTable::Count(ObjectKind::MemDc);
  c.brushes = HandleTable::Count(ObjectKind::Brush);
  c.fonts = HandleTable::Count(ObjectKind::Font);
  c.icons = HandleTable::Count(ObjectKind::Icon);
  return c;
}

}  // namespace user
