// TOOLBAR width, height { BUTTON id | SEPARATOR }: version 1, the button size, the
// count, then one command id a button (0 for a separator).
#include <vector>

#include "ByteWriter.h"
#include "CompileError.h"
#include "Statements.h"

namespace rescomp {

void ParseToolbar(Parser& p, const ResourceName& name, const Location& where) {
  p.SkipOptions();
  uint16_t width = p.Word("button width");
  p.Expect(",");
  uint16_t height = p.Word("button height");
  p.SkipOptions();
  p.OpenBlock();
  std::vector<uint16_t> ids;
  while (!p.CloseBlock()) {
    Token keyword = p.Next();
    if (Parser::IsKeyword(keyword, "BUTTON"))
      ids.push_back(p.Word("command id"));
    else if (Parser::IsKeyword(keyword, "SEPARATOR"))
      ids.push_back(0);
    else
      Fail(keyword.where, "unknown keyword '" + keyword.text + "' in a toolbar");
    if (ids.size() > 65535) Fail(keyword.where, "too many buttons");
  }
  ByteWriter w;
  w.Word(1);
  w.Word(width);
  w.Word(height);
  w.Word(static_cast<uint16_t>(ids.size()));
  for (uint16_t id : ids) w.Word(id);
  p.Out().Add(kToolbar, name, w.Take(), where);
}

}  // namespace rescomp
