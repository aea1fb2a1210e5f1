// The kernel: code pages, modules and resources, threads and synchronisation, time,
// memory blocks, profile files.
#pragma once

#include <cstdarg>

#include "base/wintypes.h"

// ---- Errors ----
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
// Running out of memory has two codes here, 8 and 14, so code that handles the condition has to
// test for both.
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_NOT_LOCKED 158L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_NOT_OWNER 288L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
// The values stop rising here: 1814 is followed by 1400, and 1113 comes last. Search by number
// before adding a code, so that none is defined twice.
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
void SetLastError(DWORD error);
DWORD GetLastError();

// ---- Code pages ----
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001
#define CP_UTF16LE 1200  // not a Win32 code page for these calls: the platform's own
#define MB_PRECOMPOSED 0x00000001
// MB_ flags go with MultiByteToWideChar and WC_ flags with WideCharToMultiByte. Their strict flags
// differ in value, 0x08 against 0x80, so one cannot stand in for the other.
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400
UINT GetACP();
UINT GetOEMCP();
// Judges one byte value without its context. In CP932 a trail byte can fall in the lead-byte range
// too, so the answer means something only for a byte known to start a character.
BOOL IsDBCSLeadByte(BYTE test);
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE test);
// Steps over a whole character. Plain p + 1 can land on a trail byte, and in CP932 that byte can
// be 0x5C, which a path scan would take for a backslash.
LPSTR CharNextA(LPCSTR p);
// Needs the start of the string because a byte seen from behind does not tell whether it is a
// trail byte; the character boundaries have to be found from the front.
LPSTR CharPrevA(LPCSTR start, LPCSTR p);
LPSTR CharUpperA(LPSTR s);
LPSTR CharLowerA(LPSTR s);
// These are plain text macros, so they also rename any member or variable called CharNext in a
// file that includes this header. Declaration and use must both see the macro, or the names stop
// matching.
#define CharNext CharNextA
#define CharPrev CharPrevA
#define CharUpper CharUpperA
#define CharLower CharLowerA
// Counts in characters of the target; a null or zero-sized output asks for the size.
// A character CP932 cannot hold becomes '?'.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst,
                        int dstLen);
// Do not size dst from srcLen: one kanji is a single WCHAR but two bytes in CP932 and three in
// UTF-8. Ask for the size first.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst,
                        int dstLen, LPCSTR defaultChar, LPBOOL usedDefault);
int lstrlenA(LPCSTR s);
LPSTR lstrcpyA(LPSTR dst, LPCSTR src);
LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int max);
LPSTR lstrcatA(LPSTR dst, LPCSTR src);
int lstrcmpA(LPCSTR a, LPCSTR b);
int lstrcmpiA(LPCSTR a, LPCSTR b);
// At most 1024 bytes with the terminator, as on Windows.
int wsprintfA(LPSTR out, LPCSTR format, ...);
// Uses up args: the caller still calls va_end, and needs va_copy beforehand to walk the same
// arguments again.
int wvsprintfA(LPSTR out, LPCSTR format, va_list args);
#define lstrlen lstrlenA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA
#define wsprintf wsprintfA
#define wvsprintf wvsprintfA

// ---- Modules and resources ----
#define RT_CURSOR MAKEINTRESOURCE(1)
// Resource types are small numbers cast to string pointers, so this one is the address 2. Check
// with IS_INTRESOURCE before reading such a pointer as text.
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
// A group type is the single-image type plus 11: cursor 1 gives 12, icon 3 gives 14. The group is
// the directory that lists the separate images.
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_TOOLBAR MAKEINTRESOURCE(241)
DWORD GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size);
HMODULE GetModuleHandleA(LPCSTR name);
HMODULE LoadLibraryA(LPCSTR name);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// Takes type before name, the reverse of FindResourceA. Both are LPCSTR, so swapped arguments
// compile without a warning.
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
HGLOBAL LoadResource(HMODULE module, HRSRC res);
LPVOID LockResource(HGLOBAL res);
DWORD SizeofResource(HMODULE module, HRSRC res);
BOOL FreeResource(HGLOBAL res);
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int max);
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
// Size comes before the buffer here and in GetTempPathA, but after it in GetWindowsDirectoryA and
// GetSystemDirectoryA.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);
DWORD GetTempPathA(DWORD size, LPSTR buffer);
// The variable's value in the ANSI code page: its length, or the size it needs with
// its terminating zero when the buffer is too small; 0 when it is not set.
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
#define GetModuleFileName GetModuleFileNameA
#define GetEnvironmentVariable GetEnvironmentVariableA
#define GetModuleHandle GetModuleHandleA
#define LoadLibrary LoadLibraryA
#define FindResource FindResourceA
#define FindResourceEx FindResourceExA
#define LoadString LoadStringA
#define GetWindowsDirectory GetWindowsDirectoryA
#define GetSystemDirectory GetSystemDirectoryA
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA
#define GetTempPath GetTempPathA

// ---- Threads, synchronisation, time ----
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_ABANDONED_0 0x00000080L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED 0xFFFFFFFF
// This is 259, an ordinary DWORD. A thread that itself exits with 259 cannot be told from a
// running one by its exit code, so wait on the handle instead.
#define STILL_ACTIVE 0x00000103L
// Keeps the wait results apart: with 64 handles WAIT_OBJECT_0 + index ends at 0x3F and
// WAIT_ABANDONED_0 + index covers 0x80 to 0xBF, both below WAIT_TIMEOUT at 0x102.
#define MAXIMUM_WAIT_OBJECTS 64
#define CREATE_SUSPENDED 0x00000004
#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
// Lies far outside the priorities above, which run from -15 to 15, because -1 is already a valid
// priority and could not signal an error.
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

// Must go through InitializeCriticalSection before any other use and DeleteCriticalSection at the
// end. Do not copy it: a copy would hold the same impl pointer, and deleting both would release
// one lock twice.
typedef struct _CRITICAL_SECTION {
  void* impl;  // the platform's lock, made by InitializeCriticalSection
  LONG LockCount;
  LONG RecursionCount;
  HANDLE OwningThread;
  ULONG_PTR SpinCount;
} CRITICAL_SECTION, *LPCRITICAL_SECTION, *PCRITICAL_SECTION;

// Only the pointer param is handed to start, so what it points to must outlive the new thread's
// use of it. A caller's local variable does not, unless the caller waits for the thread.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                    LPTHREAD_START_ROUTINE start, LPVOID param, DWORD flags, LPDWORD threadId);
DWORD ResumeThread(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// The compiler drops code after a call to this, so the implementation must not return on any path.
// Destructors of the caller's locals should not be counted on.
[[noreturn]] void ExitThread(DWORD exitCode);
HANDLE GetCurrentThread();
HANDLE GetCurrentProcess();
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// The two BOOLs stand side by side and swap silently. With manualReset the event stays signalled
// until ResetEvent; without it, one released waiter resets it.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                    LPCSTR name);
#define CreateEvent CreateEventA
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);
#define CreateMutex CreateMutexA
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                             DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess,
                     LPHANDLE target, DWORD access, BOOL inherit, DWORD options);
void InitializeCriticalSection(LPCRITICAL_SECTION cs);
void DeleteCriticalSection(LPCRITICAL_SECTION cs);
void EnterCriticalSection(LPCRITICAL_SECTION cs);
// Call LeaveCriticalSection only when this returned nonzero, since otherwise the caller does not
// hold the lock.
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs);
void LeaveCriticalSection(LPCRITICAL_SECTION cs);
// Increment and decrement return the new value, so a reference count may be tested for 0 directly.
// The exchange functions return the old value, as in Win32.
LONG InterlockedIncrement(LONG volatile* value);
LONG InterlockedDecrement(LONG volatile* value);
LONG InterlockedExchange(LONG volatile* target, LONG value);
LONG InterlockedExchangeAdd(LONG volatile* target, LONG value);
// The new value comes before the expected one, and both are LONG. The swap took place exactly when
// the result equals comparand.
LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand);
void Sleep(DWORD milliseconds);
// The window system's clock: milliseconds, following the backend's clock (which tests
// advance on the headless backend).
DWORD GetTickCount();
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);

// ---- Memory blocks (also the clipboard's) ----
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
// Masks the lock count out of a GlobalFlags result: 0x4002 means discarded (0x4000) with a lock
// count of 2.
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000
// Comes to 0x0042, a zeroed block that must be locked to get its address. GPTR is 0x0040, where
// the handle is itself the pointer.
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
// Not the value of GMEM_DISCARDABLE, which is 0x0100, so the two families of flags are not
// interchangeable throughout.
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_LOCKCOUNT 0x00FF
#define LMEM_DISCARDED 0x4000
#define LMEM_INVALID_HANDLE 0x8000
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
// HGLOBAL is a plain void*, so the compiler does not object when a moveable handle is used as an
// address. Go through GlobalLock, and pair each lock with GlobalUnlock.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Size and flags are in the opposite order to GlobalAlloc, and both are integers, so a swap
// compiles. LocalReAlloc has the same order. Go on with the returned handle, not with mem.
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
SIZE_T GlobalSize(HGLOBAL mem);
// Returns a handle, not a BOOL: as in Win32, null means the block was freed.
HGLOBAL GlobalFree(HGLOBAL mem);
HGLOBAL GlobalHandle(LPCVOID mem);
UINT GlobalFlags(HGLOBAL mem);
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalFree(HLOCAL mem);
LPVOID LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
HLOCAL LocalReAlloc(HLOCAL mem, SIZE_T bytes, UINT flags);
SIZE_T LocalSize(HLOCAL mem);
HLOCAL LocalHandle(LPCVOID mem);
UINT LocalFlags(HLOCAL mem);

// ---- Profile (ini) files ----
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file);
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out,
                               DWORD size, LPCSTR file);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR out, DWORD size, LPCSTR file);
#define GetPrivateProfileInt GetPrivateProfileIntA
#define GetPrivateProfileString GetPrivateProfileStringA
#define WritePrivateProfileString WritePrivateProfileStringA
#define GetPrivateProfileSection GetPrivateProfileSectionA

// ---- Files (paths in CP932, converted at the file system's edge) ----
#define GENERIC_READ 0x80000000L
// The two access rights are the top two bits. Together they make 0xC0000000, which fits a DWORD
// but turns negative in a LONG.
#define GENERIC_WRITE 0x40000000L
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
// These five are alternatives, not bits: CREATE_NEW | CREATE_ALWAYS would give 3, which is
// OPEN_EXISTING.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
// Has all bits set, so a test for FILE_ATTRIBUTE_DIRECTORY succeeds on it. Compare with this value
// first, then look at single bits.
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define MOVEFILE_REPLACE_EXISTING 0x00000001
DWORD GetFileAttributesA(LPCSTR path);
BOOL DeleteFileA(LPCSTR path);
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags);
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES attributes);
// As in Win32, filePart is set to point into buffer, so it is good only as long as the buffer is.
DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart);
#define GetFileAttributes GetFileAttributesA
#define DeleteFile DeleteFileA
#define MoveFileEx MoveFileExA
#define CreateDirectory CreateDirectoryA
#define GetFullPathName GetFullPathNameA
