// Message hooks of the calling thread: the message filter of modal loops and the
// computer-based-training hook that the framework uses to see windows being created.
#include <algorithm>
#include <vector>

#include "base/winbase.h"
#include "user/UserInternal.h"

namespace user {
namespace {

struct Hook {
  int id;
  HOOKPROC proc;
  DWORD thread;
};

// Hooks are per thread; the newest is called first.
thread_local std::vector<Hook*> t_hooks;

std::vector<Hook*> ChainOf(int id) {
  std::vector<Hook*> chain;
  for (auto it = t_hooks.rbegin(); it != t_hooks.rend(); ++it)
    if ((*it)->id == id) chain.push_back(*it);
  return chain;
}

LRESULT CallChain(int id, int code, WPARAM wParam, LPARAM lParam) {
  std::vector<Hook*> chain = ChainOf(id);
  if (chain.empty()) return 0;
  return chain.front()->proc(code, wParam, lParam);
}

}  // namespace

BOOL CallFilterHooks(LPMSG msg, int code) {
  return CallChain(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) != 0;
}

LRESULT CallCbtHook(int code, WPARAM wParam, LPARAM lParam) {
  return CallChain(WH_CBT, code, wParam, lParam);
}

}  // namespace user

using namespace user;

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only hooks of the calling thread exist here.
  if (threadId && threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (idHook != WH_MSGFILTER && idHook != WH_CBT && idHook != WH_GETMESSAGE &&
      idHook != WH_CALLWNDPROC && idHook != WH_KEYBOARD && idHook != WH_MOUSE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Hook* h = new Hook{idHook, proc, GetCurrentThreadId()};
  t_hooks.push_back(h);
  return reinterpret_cast<HHOOK>(h);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto it = std::find(t_hooks.begin(), t_hooks.end(), reinterpret_cast<Hook*>(hook));
  if (it == t_hooks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Hook* h = *it;
  t_hooks.erase(it);
  delete h;
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  Hook* self = reinterpret_cast<Hook*>(hook);
  auto it = std::find(t_hooks.begin(), t_hooks.end(), self);
  if (it == t_hooks.end()) return 0;
  int id = self->id;
  // The next older hook of the same kind.
  while (it != t_hooks.begin()) {
    --it;
    if ((*it)->id == id) return (*it)->proc(code, wParam, lParam);
  }
  return 0;
}

BOOL CallMsgFilterA(LPMSG msg, int code) { return CallFilterHooks(msg, code); }
