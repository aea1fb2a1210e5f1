/*
 * These tests look up DllGetVersion by name, as a program would, and compare its answer with the
 * version set through the controls functions. The setting is shared by the process, so its order
 * matters: the export is removed, then restored before the last part looks it up again.
 */
#include <gtest/gtest.h>

#include "controls/CommonControls.h"
#include "win32.h"

namespace {

// What a program finds when it looks the library's version up: -1 without the export.
long AskedVersion() {
  HMODULE module = GetModuleHandleA("COMCTL32.DLL");
  // Failures are negative, which keeps them apart from the versions tested, such as 4.71 as 4 *
  // 65536 + 71 = 262215.
  if (!module) return -2;
  auto proc = reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetVersion")));
  if (!proc) return -1;
  DLLVERSIONINFO info{};
  info.cbSize = sizeof info;
  if (FAILED(proc(&info))) return -3;
  return static_cast<long>(info.dwMajorVersion * 65536 + info.dwMinorVersion);
}

}  // namespace

TEST(CommonControlsVersion, TheLibraryAnswersTheVersionItIsGivenOrHasNoExportAtAll) {
  // Five fields of four bytes; the callee checks this size in cbSize.
  EXPECT_EQ(sizeof(DLLVERSIONINFO), 20u);
  const struct {
    DWORD major, minor;
  } versions[] = {{4, 0}, {4, 70}, {4, 71}, {4, 72}};
  for (const auto& v : versions) {
    controls::SetCommonControlsVersion(v.major, v.minor);
    EXPECT_EQ(AskedVersion(), static_cast<long>(v.major * 65536 + v.minor)) << v.major << "." << v.minor;
  }
  controls::RemoveCommonControlsVersion();
  SetLastError(0);
  EXPECT_EQ(AskedVersion(), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  controls::SetCommonControlsVersion(4, 71);
  EXPECT_EQ(AskedVersion(), 4 * 65536 + 71);

  // A record of another size is refused.
  auto proc = reinterpret_cast<DLLGETVERSIONPROC>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("comctl32"), "DllGetVersion")));
  ASSERT_NE(proc, nullptr);
  DLLVERSIONINFO small{};
  small.cbSize = 12;
  EXPECT_EQ(proc(&small), E_INVALIDARG);
  // The refused record was not written to.
  EXPECT_EQ(small.dwMajorVersion, 0u);
}
