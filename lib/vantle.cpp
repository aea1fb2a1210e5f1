// The library's load-time entry: Vantle starts up as an extension module of the
// framework, and leaves the module chain when it unloads.
#include <cstdio>
#include <cstdlib>

#include "base/Module.h"
#include "framework/DynLinkLibrary.h"
#include "vantle.h"

namespace {

AFX_EXTENSION_MODULE g_vantleModule = {FALSE, nullptr, nullptr};

__attribute__((constructor)) void VantleLoad() {
  HMODULE hModule = base::ModuleFromAddress(reinterpret_cast<const void*>(&VantleLoad));
  if (!AfxInitExtensionModule(g_vantleModule, hModule)) {
    // A library that cannot start up fails its load, and with it the program's.
    std::fputs("Vantle: the library could not start up as an extension module\n", stderr);
    std::_Exit(EXIT_FAILURE);
  }
  // The framework owns the chain entry from now on.
  new CDynLinkLibrary(g_vantleModule);
}

__attribute__((destructor)) void VantleUnload() { AfxTermExtensionModule(g_vantleModule); }

}  // namespace
