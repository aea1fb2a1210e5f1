/*
 * Registers a built-in COMCTL32.DLL module during static initialisation, with one export that
 * reports the version held in two atomics. SetCommonControlsVersion stores both numbers and
 * registers the module again with that export; RemoveCommonControlsVersion registers it with a
 * null one.
 */
#include "controls/CommonControls.h"

#include <atomic>

#include "base/Module.h"
#include "controls/commctrl.h"

namespace controls {
namespace {

std::atomic<DWORD> g_major{4};
std::atomic<DWORD> g_minor{71};

HRESULT CALLBACK DllGetVersion(DLLVERSIONINFO* info) {
  // The caller must fill in cbSize first; a larger size passes.
  if (!info || info->cbSize < sizeof(DLLVERSIONINFO)) return E_INVALIDARG;
  info->dwMajorVersion = g_major;
  info->dwMinorVersion = g_minor;
  info->dwBuildNumber = 0;
  info->dwPlatformID = DLLVER_PLATFORM_WINDOWS;
  return S_OK;
}

HMODULE Register(FARPROC version) {
  return base::RegisterBuiltinModule("COMCTL32.DLL", {{"DllGetVersion", version}});
}

[[maybe_unused]] const HMODULE g_module = Register(reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&DllGetVersion)));

}  // namespace

void SetCommonControlsVersion(DWORD major, DWORD minor) {
  g_major = major;
  g_minor = minor;
  Register(reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&DllGetVersion)));
}

void RemoveCommonControlsVersion() { Register(nullptr); }

}  // namespace controls
