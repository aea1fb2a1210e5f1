// rescomp: compiles resource scripts into a C++ source that registers the resources
// with the module it is linked into.
//
//   rescomp -o out.cpp [-d out.d] script.rc...
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "CompileError.h"
#include "Parser.h"
#include "Preprocessor.h"
#include "ResourceSet.h"
#include "SourceWriter.h"

namespace {

// Status 2 marks a wrong command line; failures in compiling or writing give 1.
int Usage() {
  std::cerr << "usage: rescomp -o out.cpp [-d out.d] script.rc...\n";
  return 2;
}

// Written beside and renamed over, so a failed run leaves no half file for make.
bool WriteFile(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp";
  {
    // The inner scope closes the stream before the file is renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // Flushing here brings out write errors, such as a full disk, while the old output is still in
    // place.
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output, depfile;
  std::vector<std::string> scripts;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after an option and moves `i` past it, so it is not read again as a
    // script; false when the option came last.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "-o") {
      if (!value(output)) return Usage();
    } else if (a == "-d") {
      if (!value(depfile)) return Usage();
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      scripts.push_back(a);
    }
  }
  if (output.empty() || scripts.empty()) return Usage();

  // Shared by all scripts, while each script gets its own preprocessor and parser.
  rescomp::ResourceSet resources;
  std::vector<std::string> files;
  try {
    for (const std::string& script : scripts) {
      rescomp::Preprocessor source(script);
      rescomp::Parser parser(source, resources);
      parser.Run();
      // A header included by several scripts is listed once, in the order first seen.
      for (const std::string& f : source.Files())
        if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
    }
  } catch (const rescomp::CompileError& e) {
    std::cerr << e.what() << "\n";
    // Output is written only after every script has parsed, so an error here leaves the earlier
    // output untouched.
    return 1;
  }
  if (!WriteFile(output, rescomp::GenerateSource(resources.Finish(), scripts))) {
    std::cerr << "rescomp: cannot write '" << output << "'\n";
    return 1;
  }
  if (!depfile.empty() && !WriteFile(depfile, rescomp::GenerateDepfile(output, files))) {
    std::cerr << "rescomp: cannot write '" << depfile << "'\n";
    return 1;
  }
  return 0;
}
