// One function per kind of statement; each is called after the resource's name and
// keyword were read (STRINGTABLE has no name).
#pragma once

#include "Parser.h"

namespace rescomp {

void ParseStringTable(Parser& p);
void ParseMenu(Parser& p, const ResourceName& name, const Location& where);
void ParseAccelerators(Parser& p, const ResourceName& name, const Location& where);
void ParseDialog(Parser& p, const ResourceName& name, const Location& where, bool extended);
void ParseToolbar(Parser& p, const ResourceName& name, const Location& where);
void ParseBitmap(Parser& p, const ResourceName& name, const Location& where);
void ParseIcon(Parser& p, const ResourceName& name, const Location& where);
void ParseCursor(Parser& p, const ResourceName& name, const Location& where);
void ParseRcData(Parser& p, const ResourceName& name, const Location& where);

}  // namespace rescomp
