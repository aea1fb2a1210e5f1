// DrawText: formatted text in a rectangle — lines, word breaks, tabs, alignment,
// ellipses and the '&' prefix. A double-byte character is never split.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/Charset.h"
#include "gdi/DeviceContext.h"
#include "gdi/TextRun.h"

using gdi::DeviceContext;

namespace {

// One character of the text as laid out.
struct Item {
  int offset;  // into the source text
  int bytes;
  unsigned code;
  int width;
  bool underline = false;
  bool tab = false;
  bool space = false;
  bool wide = false;
};

struct Line {
  std::string text;  // what is drawn (prefixes removed, ellipsis applied)
  std::vector<Item> items;
  int width = 0;
};

struct Format {
  UINT flags;
  int tabWidth;
  int limit;  // the width lines must fit in
};

int Advance(DeviceContext& dc, gdi::FontFace& face, unsigned code) {
  return face.Advance(code) + dc.st.charExtra;
}

// Reads the text into items, taking '&' prefixes out unless DT_NOPREFIX.
std::vector<Item> Itemize(DeviceContext& dc, const char* text, int count, UINT flags) {
  gdi::FontFace& face = gdi::FaceOf(dc);
  std::vector<Item> items;
  bool prefixes = !(flags & DT_NOPREFIX);
  bool underlineNext = false;
  for (int i = 0; i < count;) {
    int n = gdi::CharBytes(text, count, i);
    if (prefixes && n == 1 && text[i] == '&') {
      if (i + 1 < count && text[i + 1] == '&') {
        items.push_back(Item{i + 1, 1, '&', Advance(dc, face, '&')});
        i += 2;
        continue;
      }
      underlineNext = true;
      ++i;
      continue;
    }
    Item it{i, n, gdi::CharCode(text, count, i), 0};
    it.width = Advance(dc, face, it.code);
    it.underline = underlineNext;
    it.tab = it.code == '\t' && (flags & DT_EXPANDTABS);
    it.space = it.code == ' ';
    it.wide = n == 2;
    underlineNext = false;
    items.push_back(it);
    i += n;
  }
  return items;
}

int TabStop(int x, int tabWidth) { return tabWidth > 0 ? (x / tabWidth + 1) * tabWidth : x; }

// Widths with tabs resolved from the line's start.
int Measure(std::vector<Item>& items, int tabWidth) {
  int x = 0;
  for (Item& it : items) {
    if (it.tab) it.width = TabStop(x, tabWidth) - x;
    x += it.width;
  }
  return x;
}

bool IsBreak(unsigned code) { return code == '\r' || code == '\n'; }

// Splits the items into lines at line breaks and, with DT_WORDBREAK, where the width
// runs out: after spaces, or on either side of a double-byte character; a line with
// no such place breaks before the character that does not fit.
std::vector<std::vector<Item>> BreakLines(const std::vector<Item>& items, const Format& f) {
  std::vector<std::vector<Item>> lines;
  bool single = f.flags & DT_SINGLELINE;
  bool wrap = (f.flags & DT_WORDBREAK) && !single;
  std::vector<Item> cur;
  int x = 0;
  size_t i = 0;
  bool wrapped = false;  // the current line continues one broken for width
  auto finish = [&](bool byWidth) {
    lines.push_back(cur);
    cur.clear();
    x = 0;
    wrapped = byWidth;
  };
  while (i < items.size()) {
    const Item& it = items[i];
    if (!single && IsBreak(it.code)) {
      // CR LF, LF and CR each end a line.
      if (it.code == '\r' && i + 1 < items.size() && items[i + 1].code == '\n') ++i;
      ++i;
      finish(false);
      continue;
    }
    int w = it.tab ? TabStop(x, f.tabWidth) - x : it.width;
    if (wrap && x + w > f.limit && !cur.empty() && !it.space) {
      // Find the last place to break in the current line.
      size_t cut = cur.size();
      bool found = false;
      for (size_t k = cur.size(); k > 0; --k) {
        const Item& a = cur[k - 1];
        bool afterSpace = a.space || a.tab;
        bool aroundWide = a.wide || (k < cur.size() ? cur[k].wide : it.wide);
        if (afterSpace || aroundWide) {
          cut = k;
          found = true;
          break;
        }
      }
      if (!found) cut = cur.size();
      std::vector<Item> rest(cur.begin() + cut, cur.end());
      cur.resize(cut);
      while (!cur.empty() && cur.back().space) cur.pop_back();
      finish(true);
      for (Item& r : rest)
        if (!cur.empty() || !r.space) cur.push_back(r);
      x = Measure(cur, f.tabWidth);
      continue;
    }
    if (wrap && it.space && cur.empty() && wrapped) {
      // Spaces at the start of a wrapped line fall away.
      ++i;
      continue;
    }
    Item placed = it;
    placed.width = w;
    cur.push_back(placed);
    x += w;
    ++i;
  }
  // A final line break does not start another line.
  if (!cur.empty() || lines.empty()) finish(false);
  for (auto& l : lines)
    if (wrap)
      while (!l.empty() && l.back().space) l.pop_back();
  return lines;
}

int WidthOf(const std::vector<Item>& items) {
  int w = 0;
  for (const Item& it : items) w += it.width;
  return w;
}

// Shortens a line that is too wide: "..." at its end, or in the middle of a path
// keeping its last component.
void Ellipsize(DeviceContext& dc, std::vector<Item>& items, const Format& f) {
  if (WidthOf(items) <= f.limit) return;
  gdi::FontFace& face = gdi::FaceOf(dc);
  int dot = Advance(dc, face, '.');
  auto dots = [&](int offset) {
    std::vector<Item> d;
    for (int k = 0; k < 3; ++k) d.push_back(Item{offset, 0, '.', dot});
    return d;
  };
  if (f.flags & DT_PATH_ELLIPSIS) {
    size_t slash = items.size();
    for (size_t k = items.size(); k > 0; --k)
      if (items[k - 1].code == '\\' || items[k - 1].code == '/') {
        slash = k - 1;
        break;
      }
    if (slash < items.size()) {
      std::vector<Item> tail(items.begin() + slash, items.end());
      int room = f.limit - WidthOf(tail) - 3 * dot;
      if (room >= 0) {
        // As much of the start as fits, then "...", then the last component.
        std::vector<Item> out;
        int w = 0;
        for (size_t k = 0; k < slash && w + items[k].width <= room; ++k) {
          out.push_back(items[k]);
          w += items[k].width;
        }
        std::vector<Item> d = dots(items[slash].offset);
        out.insert(out.end(), d.begin(), d.end());
        out.insert(out.end(), tail.begin(), tail.end());
        items = out;
        return;
      }
      // Not even the last component fits: it is shortened at its end instead.
      items = tail;
    }
  }
  int room = f.limit - 3 * dot;
  std::vector<Item> kept;
  int w = 0;
  for (const Item& it : items) {
    if (w + it.width > room) break;
    kept.push_back(it);
    w += it.width;
  }
  std::vector<Item> d = dots(kept.empty() ? 0 : kept.back().offset + kept.back().bytes);
  kept.insert(kept.end(), d.begin(), d.end());
  items = kept;
}

std::string TextOf(const std::vector<Item>& items, const char* text) {
  std::string s;
  for (const Item& it : items) {
    if (it.bytes == 0)
      s += static_cast<char>(it.code);
    else
      s.append(text + it.offset, it.bytes);
  }
  return s;
}

int DrawTextImpl(HDC hdc, const char* text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params,
                 std::string* shown) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc || !rect || (count != 0 && !text)) return 0;
  if (count < 0) count = static_cast<int>(std::strlen(text));
  int tabChars = 8;
  if (format & DT_TABSTOP) {
    tabChars = (format >> 8) & 0xFF;
    format &= ~0xFF00u;
  }
  if (params && params->iTabLength > 0) tabChars = params->iTabLength;
  int left = rect->left + (params ? params->iLeftMargin : 0);
  int right = rect->right - (params ? params->iRightMargin : 0);
  gdi::FontFace& face = gdi::FaceOf(*dc);
  const gdi::FontMetrics& m = face.Metrics();
  int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
  Format f{format, tabChars * m.aveCharWidth, right - left};

  if (count == 0) {
    int h = (format & DT_SINGLELINE) ? lineHeight : 0;
    if (format & DT_CALCRECT) {
      rect->right = rect->left;
      rect->bottom = rect->top + h;
    }
    if (params) params->uiLengthDrawn = 0;
    return h;
  }

  std::vector<Item> items = Itemize(*dc, text, count, format);
  std::vector<std::vector<Item>> lines = BreakLines(items, f);
  bool ellipsis = format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
  int maxWidth = 0;
  for (auto& l : lines) {
    if (ellipsis) Ellipsize(*dc, l, f);
    maxWidth = std::max(maxWidth, WidthOf(l));
  }
  if (shown && lines.size() == 1) *shown = TextOf(lines[0], text);
  int total = static_cast<int>(lines.size()) * lineHeight;
  int y = rect->top;
  int height = total;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
    height = y - rect->top + lineHeight;
  }
  if (params) params->uiLengthDrawn = static_cast<UINT>(count);
  if (format & DT_CALCRECT) {
    // Measuring places nothing: the text's own height is the answer.
    rect->right = left + maxWidth + (params ? params->iRightMargin : 0);
    rect->bottom = rect->top + total;
    return total;
  }

  RECT clip = dc->ToTarget(*rect);
  const RECT* clipPtr = (format & DT_NOCLIP) ? nullptr : &clip;
  bool underlines = !(format & (DT_NOPREFIX | DT_HIDEPREFIX));
  bool drawText = !(format & DT_PREFIXONLY);
  gdi::TextRunOptions o;
  o.align = TA_LEFT | TA_TOP;
  o.clip = clipPtr;
  o.background = dc->st.bkMode == OPAQUE;
  for (const auto& l : lines) {
    int w = WidthOf(l);
    int x = left;
    if (format & DT_CENTER) x = left + (right - left - w) / 2;
    else if (format & DT_RIGHT) x = right - w;
    POINT at = dc->ToTarget(x, y);
    if (drawText) {
      // Runs between expanded tabs are drawn at their own positions.
      int pos = 0;
      size_t k = 0;
      while (k < l.size()) {
        if (l[k].tab) {
          pos += l[k].width;
          ++k;
          continue;
        }
        size_t e = k;
        int runWidth = 0;
        while (e < l.size() && !l[e].tab) runWidth += l[e++].width;
        std::vector<Item> run(l.begin() + k, l.begin() + e);
        std::string s = TextOf(run, text);
        gdi::DrawTextRun(*dc, POINT{at.x + pos, at.y}, s.data(), static_cast<int>(s.size()), o);
        pos += runWidth;
        k = e;
      }
    }
    if (underlines) {
      int pos = 0;
      for (const Item& it : l) {
        if (it.underline && it.bytes > 0) gdi::DrawUnderlineBar(*dc, at.x + pos, at.x + pos + it.width, at.y, clipPtr);
        pos += it.width;
      }
    }
    y += lineHeight;
  }
  return height;
}

}  // namespace

int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
  return DrawTextImpl(hdc, text, count, rect, format, nullptr, nullptr);
}

int DrawTextExA(HDC hdc, LPSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params) {
  if (params && params->cbSize != sizeof(DRAWTEXTPARAMS)) return 0;
  bool modify = (format & DT_MODIFYSTRING) && (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) && text;
  std::string shown;
  int len = count < 0 && text ? static_cast<int>(std::strlen(text)) : count;
  int h = DrawTextImpl(hdc, text, count, rect, format, params, modify ? &shown : nullptr);
  // The shortened text goes back into the caller's buffer, within its length.
  if (modify && !shown.empty() && len >= 0) {
    size_t n = std::min(shown.size(), static_cast<size_t>(len));
    std::memcpy(text, shown.data(), n);
    if (count < 0) text[n] = 0;
  }
  return h;
}
