// A standard dialog template (RT_DIALOG) read field by field, texts in CP932.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win32.h"

class DialogTemplate {
 public:
  // A class, menu or text field: an ordinal, or a string.
  struct Field {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::string text;
  };

  struct Item {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    Field windowClass;
    Field text;
  };

  // False when the bytes end before the template does.
  bool Parse(const std::vector<uint8_t>& bytes);

  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  Field menu;
  Field windowClass;
  std::string caption;
  WORD pointSize = 0;
  std::string face;
  std::vector<Item> items;

 private:
  bool Word(WORD& out);
  bool Dword(DWORD& out);
  bool Short(short& out);
  bool Text(std::string& out);
  bool ReadField(Field& out);
  void AlignDword();

  const std::vector<uint8_t>* bytes_ = nullptr;
  size_t at_ = 0;
};
