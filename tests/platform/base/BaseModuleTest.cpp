/*
 * Checks the module calls of the platform layer against three kinds of module: the running
 * executable, shared libraries mapped by the system loader, and built-in modules that exist only
 * because a test registered them. A test obtains a handle by address, by name or by loading, then
 * feeds that handle to the other calls and expects them to agree on it. Loads are counted, so a
 * test that calls LoadLibraryA balances it with FreeLibrary. Failures are recognised by the return
 * value together with the last error, which is usually cleared first so that an old code cannot
 * pass for a new one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "base/Module.h"
#include "base/winbase.h"

namespace {

// Lies in the executable's data, so the lookup by address is tried on data as well as on code.
int g_data = 1;

// Serves both as a code address inside the executable and as the export of a built-in module,
// where the 6 shows that the right function was reached.
INT_PTR WINAPI FakeDllGetVersion() { return 6; }

// Uses the returned length rather than the terminator, so a wrong count shows up in the
// comparisons and a failed call gives an empty string.
std::string ModulePath(HMODULE module) {
  char path[4096];
  DWORD n = GetModuleFileNameA(module, path, sizeof path);
  return std::string(path, n);
}

}  // namespace

TEST(BaseModule, ExecutableAndLibrariesByAddress) {
  HMODULE exe = GetModuleHandleA(nullptr);
  ASSERT_NE(exe, nullptr);
  EXPECT_EQ(base::ModuleFromAddress(reinterpret_cast<const void*>(&FakeDllGetVersion)), exe);
  EXPECT_EQ(base::ModuleFromAddress(&g_data), exe);
  HMODULE platform = base::ModuleFromAddress(reinterpret_cast<const void*>(&GetACP));
  ASSERT_NE(platform, nullptr);
  EXPECT_NE(platform, exe);
  EXPECT_EQ(GetModuleHandleA("libplatform.so"), platform);
  EXPECT_EQ(GetModuleHandleA(ModulePath(platform).c_str()), platform);
  // Heap memory belongs to no loaded image, so its address must give no module instead of the
  // nearest one.
  std::vector<int> heap(4);
  EXPECT_EQ(base::ModuleFromAddress(heap.data()), nullptr);
  SetLastError(0);
  EXPECT_EQ(GetModuleHandleA("nothing-like-this.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(BaseModule, FileNameOfTheExecutableAndTruncation) {
  char real[4096];
  // readlink writes no terminator, so the string below is built from its count.
  ssize_t n = readlink("/proc/self/exe", real, sizeof real);
  ASSERT_GT(n, 0);
  std::string exe(real, static_cast<size_t>(n));
  EXPECT_EQ(ModulePath(nullptr), base::AnsiPath(exe));
  EXPECT_EQ(ModulePath(GetModuleHandleA(nullptr)), base::AnsiPath(exe));

  char small[6];
  SetLastError(0);
  // A path that does not fit returns the full buffer size, here 6: five characters and a
  // terminator. The last error is what tells this from a complete path.
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
  EXPECT_EQ(std::string(small), base::AnsiPath(exe).substr(0, 5));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1234), small, sizeof small), 0u);
}

TEST(BaseModule, BuiltinModulesByAnySpellingOfTheirName) {
  HMODULE comctl = base::RegisterBuiltinModule(
      "COMCTL32.DLL", {{"DllGetVersion", reinterpret_cast<FARPROC>(&FakeDllGetVersion)}});
  ASSERT_NE(comctl, nullptr);
  // Case, directory, separator style and a missing ".dll" make no difference to the lookup.
  for (const char* name : {"COMCTL32.DLL", "comctl32", "ComCtl32.dll", "C:\\Windows\\System32\\comctl32.dll",
                           "/usr/lib/comctl32.dll"}) {
    EXPECT_EQ(GetModuleHandleA(name), comctl) << name;
    EXPECT_EQ(LoadLibraryA(name), comctl) << name;
    // Gives back the reference taken by LoadLibraryA in this pass; GetModuleHandleA takes none.
    EXPECT_TRUE(FreeLibrary(comctl));
  }
  FARPROC proc = GetProcAddress(comctl, "DllGetVersion");
  ASSERT_NE(proc, nullptr);
  EXPECT_EQ(proc(), 6);
  SetLastError(0);
  // Unlike module names, export names are matched with their case.
  EXPECT_EQ(GetProcAddress(comctl, "dllgetversion"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // A second registration under another spelling gives the existing handle, and the path checked
  // below still shows the first spelling.
  EXPECT_EQ(base::RegisterBuiltinModule("comctl32.dll", {}), comctl);
  std::string path = ModulePath(comctl);
  EXPECT_EQ(path.substr(path.size() - 22), "/system32/COMCTL32.DLL");
}

// The hyperlink control looks for the help program under the Windows directory.
TEST(BaseModule, HelpProgramUnderTheWindowsDirectory) {
  HMODULE help = base::RegisterBuiltinModule("winhlp32.exe", {});
  char windir[MAX_PATH];
  UINT n = GetWindowsDirectoryA(windir, sizeof windir);
  ASSERT_GT(n, 0u);
  std::string path = std::string(windir) + "\\winhlp32.exe";
  EXPECT_EQ(LoadLibraryA(path.c_str()), help);
  // The path was loaded with a backslash but is reported with '/'.
  EXPECT_EQ(ModulePath(help), std::string(windir) + "/winhlp32.exe");
  EXPECT_TRUE(FreeLibrary(help));
  EXPECT_EQ(LoadLibraryA("winhlp32"), nullptr);  // ".dll" is what a bare name implies
}

TEST(BaseModule, SharedLibrariesLoadedByPath) {
  HMODULE platform = base::ModuleFromAddress(reinterpret_cast<const void*>(&GetACP));
  std::string path = ModulePath(platform);
  // The library is already mapped, so loading it by path yields the same handle, and the
  // FreeLibrary below does not unload it.
  HMODULE loaded = LoadLibraryA(path.c_str());
  EXPECT_EQ(loaded, platform);
  // getpid is found by the loader through the platform's dependencies, but it is the C
  // library's own export, not the platform's.
  EXPECT_EQ(GetProcAddress(loaded, "getpid"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(loaded));
  HMODULE libc = GetModuleHandleA("libc.so.6");
  ASSERT_NE(libc, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(libc, "getpid")),
            reinterpret_cast<void*>(&getpid));
  EXPECT_EQ(LoadLibraryA("libc.so.6"), libc);
  EXPECT_TRUE(FreeLibrary(libc));

  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("/nonexistent/library.so"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  SetLastError(0);
  EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(0x1234)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(0x1234), "GetACP"), nullptr);
}

TEST(BaseModule, UnloadingALibraryForgetsItsResources) {
  const char* path = "/usr/lib/x86_64-linux-gnu/gconv/IBM037.so";
  if (access(path, R_OK) != 0) GTEST_SKIP() << "no " << path << " to load";
  HMODULE lib = LoadLibraryA(path);
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(GetModuleHandleA("ibm037.so"), lib);
  // Adds a second reference to the same handle, so the library goes away at the second FreeLibrary
  // and not at the first.
  EXPECT_EQ(LoadLibraryA(path), lib);
  static const char data[] = "x";
  base::AddResource(lib, RT_RCDATA, MAKEINTRESOURCE(1), data, 1);
  EXPECT_TRUE(FreeLibrary(lib));
  EXPECT_NE(FindResourceA(lib, MAKEINTRESOURCE(1), RT_RCDATA), nullptr);  // one reference left
  EXPECT_TRUE(FreeLibrary(lib));
  EXPECT_EQ(GetModuleHandleA("ibm037.so"), nullptr);
  // The handle is stale here and serves purely as a lookup key; the resource added under it must
  // have gone with the library.
  EXPECT_EQ(FindResourceA(lib, MAKEINTRESOURCE(1), RT_RCDATA), nullptr);
}
