// rescomp: compiles resource scripts into a C++ source that registers the resources
// with the module it is linked into.
//
//   rescomp -o out.cpp [-d out.d] [-I folder]... script.rc...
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

int Usage() {
  std::cerr << "usage: rescomp -o out.cpp [-d out.d] [-I folder]... script.rc...\n";
  return 2;
}

// Written beside and renamed over, so a failed run leaves no half file for make.
bool WriteFile(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output, depfile;
  std::vector<std::string> includeDirs, scripts;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string dir;
    if (a == "-o") {
      if (!value(output)) return Usage();
    } else if (a == "-d") {
      if (!value(depfile)) return Usage();
    } else if (a == "-I") {
      if (!value(dir)) return Usage();
      includeDirs.push_back(dir);
    } else if (a.size() > 2 && a.compare(0, 2, "-I") == 0) {
      includeDirs.push_back(a.substr(2));
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      scripts.push_back(a);
    }
  }
  if (output.empty() || scripts.empty()) return Usage();

  rescomp::ResourceSet resources;
  std::vector<std::string> files;
  try {
    for (const std::string& script : scripts) {
      rescomp::Preprocessor source(script, includeDirs);
      rescomp::Parser parser(source, resources);
      parser.Run();
      files.insert(files.end(), source.Files().begin(), source.Files().end());
    }
  } catch (const rescomp::CompileError& e) {
    std::cerr << e.what() << "\n";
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
