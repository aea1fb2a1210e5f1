#include "SourceWriter.h"

#include <cstdio>

namespace rescomp {
namespace {

constexpr size_t kLineWidth = 96;

// Printable ASCII as itself, the rest as three-digit octal escapes so that no
// following digit extends them; '?' escaped too, so no trigraph can form.
void AppendEscaped(std::string& out, unsigned char c) {
  if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
    out += static_cast<char>(c);
    return;
  }
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\%03o", c);
  out += escape;
}

// A string literal rather than a list of integers: the compiler takes it in as one
// token, fast even for large bitmaps.
void Literal(std::string& out, const std::vector<uint8_t>& data) {
  out += "    \"";
  size_t lineStart = out.size();
  for (uint8_t b : data) {
    if (out.size() - lineStart >= kLineWidth) {
      out += "\"\n    \"";
      lineStart = out.size();
    }
    AppendEscaped(out, b);
  }
  out += "\"";
}

std::string NameArgument(const ResourceName& name) {
  if (name.isNumber) return "MAKEINTRESOURCE(" + std::to_string(name.number) + ")";
  std::string s = "\"";
  for (unsigned char c : name.text) AppendEscaped(s, c);
  return s + "\"";
}

std::string MakeEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

std::string GenerateSource(const std::vector<Resource>& resources, const std::vector<std::string>& scripts) {
  std::string out = "// Made by rescomp from";
  for (const std::string& s : scripts) {
    out += ' ';
    for (char c : s) out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  }
  out += "; do not edit.\n";
  if (resources.empty()) return out;
  out += "#include \"base/Module.h\"\n\nnamespace {\n\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    out += "alignas(4) const unsigned char kResource" + std::to_string(i) + "[] =\n";
    Literal(out, resources[i].data);
    out += ";\n\n";
  }
  out += "struct Registration {\n  Registration() {\n";
  out += "    HMODULE module = base::ModuleFromAddress(kResource0);\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    const Resource& r = resources[i];
    out += "    base::AddResource(module, MAKEINTRESOURCE(" + std::to_string(r.type) + "), " + NameArgument(r.name) +
           ", kResource" + std::to_string(i) + ", " + std::to_string(r.data.size()) + ");\n";
  }
  out += "  }\n} registration;\n\n}  // namespace\n";
  return out;
}

std::string GenerateDepfile(const std::string& target, const std::vector<std::string>& files) {
  std::string out = MakeEscape(target) + ":";
  for (const std::string& f : files) out += " \\\n  " + MakeEscape(f);
  return out + "\n";
}

}  // namespace rescomp
