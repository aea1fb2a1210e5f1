/*
 * Exercises CSubclassWnd hooks stacked on one window: attaching, detaching in any order, window
 * destruction and message flow. HookWindow makes HookWndProc the window's procedure, and a message
 * then runs from the newest hook to the oldest and on to the original procedure, unless a hook
 * answers it. NamedHook writes its name to the shared g_seen while the testwin log records what
 * reached the window itself. Both must be cleared before a message is sent, or old entries mix
 * with the new ones. Passing null to HookWindow detaches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestWindow.h"
#include "base/Module.h"
#include "framework/DynLinkLibrary.h"
#include "framework/ThreadState.h"
#include "framework/Wnd.h"
#include "vantle.h"

namespace {

// Messages from WM_APP up are left to applications, so the system does not send this one by
// itself.
const UINT kProbe = WM_APP + 1;

// Records which hooks saw the probe messages, in the order they saw them.
std::vector<std::string> g_seen;

class NamedHook : public CSubclassWnd {
 public:
  explicit NamedHook(std::string name) : m_name(std::move(name)) {}

  // Returning true ends the message here with the value put in the result pointer; returning false
  // lets it go on down the chain.
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> onMessage;
  std::vector<UINT> messages;

  WNDPROC OldWndProc() const { return m_pOldWndProc; }
  CSubclassWnd* Next() const { return m_pNext; }
  // Default takes no arguments and passes on the message now being handled, so this belongs inside
  // onMessage.
  LRESULT CallDefault() { return Default(); }
  const std::string& Name() const { return m_name; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Logged before onMessage runs, so a swallowed message is counted too.
    messages.push_back(msg);
    // The limit keeps creation, activation and destruction messages out of the lists that the
    // tests compare.
    if (msg >= WM_APP) g_seen.push_back(m_name);
    LRESULT lResult = 0;
    // An empty std::function throws when called, hence the check first.
    if (onMessage && onMessage(msg, wParam, lParam, &lResult)) return lResult;
    return CSubclassWnd::WindowProc(msg, wParam, lParam);
  }

 private:
  std::string m_name;
};

class HooksSubclassWnd : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    g_seen.clear();
  }
  void TearDown() override {
    // The hooks are locals of the test body and are gone by now, while their windows still exist.
    // A hook left attached must therefore have unlinked itself in its destructor, or these destroy
    // messages would reach a dead object.
    testwin::DestroyAll();
    testwin::Reset();
  }

  static HWND NewWindow() { return testwin::Create(WS_OVERLAPPEDWINDOW, 10, 10, 200, 150); }
  static WNDPROC ProcOf(HWND hWnd) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWL_WNDPROC));
  }
  // Who saw one probe: the hooks in order, then "window" if the window's own procedure did.
  static std::vector<std::string> Probe(HWND hWnd) {
    g_seen.clear();
    testwin::ClearLog();
    // SendMessageA returns after the whole chain has run, so both records are complete on the next
    // line.
    SendMessageA(hWnd, kProbe, 0, 0);
    std::vector<std::string> seen = g_seen;
    // Exactly one arrival counts. A probe that reached the window twice leaves "window" out, and
    // the caller's comparison fails.
    if (testwin::Count(hWnd, kProbe) == 1) seen.push_back("window");
    return seen;
  }
  // The chain as the library hands it out, newest first.
  static std::vector<std::string> Walk(HWND hWnd) {
    std::vector<std::string> names;
    // The downcast holds because the tests attach nothing but NamedHook objects to these windows.
    for (CSubclassWnd* p = CSubclassWnd::GetFirstHook(hWnd); p != nullptr; p = p->GetNextHook())
      names.push_back(static_cast<NamedHook*>(p)->Name());
    return names;
  }
};

TEST_F(HooksSubclassWnd, OneHookGivesTheWindowBackItsExactProcedure) {
  HWND hWnd = NewWindow();
  // Read before the first hook goes on, since afterwards the window reports HookWndProc.
  WNDPROC original = ProcOf(hWnd);
  NamedHook hook("a");
  EXPECT_TRUE(hook.HookWindow(hWnd));
  EXPECT_TRUE(hook.IsHooked());
  EXPECT_EQ(hook.m_hWnd, hWnd);
  EXPECT_EQ(ProcOf(hWnd), &HookWndProc);
  EXPECT_EQ(hook.OldWndProc(), original);
  EXPECT_EQ(Probe(hWnd), (std::vector<std::string>{"a", "window"}));

  // The cast picks the HWND overload; a bare nullptr would fit the CWnd pointer as well.
  EXPECT_TRUE(hook.HookWindow(static_cast<HWND>(nullptr)));
  EXPECT_FALSE(hook.IsHooked());
  EXPECT_EQ(hook.m_hWnd, nullptr);
  EXPECT_EQ(hook.OldWndProc(), nullptr);
  EXPECT_EQ(ProcOf(hWnd), original);
  EXPECT_EQ(Probe(hWnd), (std::vector<std::string>{"window"}));
}

TEST_F(HooksSubclassWnd, ThreeHooksDetachInAnyOrderAndTheRestKeepTheirOrder) {
  const char* const names[] = {"a", "b", "c"};
  std::vector<int> order{0, 1, 2};
  // The order starts sorted, so next_permutation runs through all six orders before it returns
  // false. With {1, 0, 2}, b goes first and leaves c, a; then a goes and leaves c; then the window
  // has its original procedure back.
  do {
    SCOPED_TRACE("detach order " + std::string(names[order[0]]) + names[order[1]] + names[order[2]]);
    HWND hWnd = NewWindow();
    WNDPROC original = ProcOf(hWnd);
    std::vector<std::unique_ptr<NamedHook>> hooks;
    for (const char* name : names) {
      hooks.push_back(std::make_unique<NamedHook>(name));
      hooks.back()->HookWindow(hWnd);
    }
    // The newest hook runs first; every hook of the chain keeps the same procedure.
    EXPECT_EQ(Probe(hWnd), (std::vector<std::string>{"c", "b", "a", "window"}));
    EXPECT_EQ(Walk(hWnd), (std::vector<std::string>{"c", "b", "a"}));
    for (auto& hook : hooks) EXPECT_EQ(hook->OldWndProc(), original);
    EXPECT_EQ(hooks[2]->Next(), hooks[1].get());
    EXPECT_EQ(hooks[1]->Next(), hooks[0].get());
    EXPECT_EQ(hooks[0]->Next(), nullptr);

    std::vector<bool> attached(3, true);
    for (size_t step = 0; step < order.size(); ++step) {
      hooks[static_cast<size_t>(order[step])]->HookWindow(static_cast<HWND>(nullptr));
      attached[static_cast<size_t>(order[step])] = false;
      std::vector<std::string> want;
      // Counts down because the highest index was attached last and so runs first.
      for (int i = 2; i >= 0; --i)
        if (attached[static_cast<size_t>(i)]) want.push_back(names[i]);
      EXPECT_EQ(Walk(hWnd), want) << "after step " << step;
      EXPECT_EQ(hooks[static_cast<size_t>(order[step])]->GetNextHook(), nullptr) << "after step " << step;
      want.push_back("window");
      EXPECT_EQ(Probe(hWnd), want) << "after step " << step;
      bool anyLeft = std::find(attached.begin(), attached.end(), true) != attached.end();
      // HookWndProc has to stay in place until the last hook is gone, whichever one that is.
      EXPECT_EQ(ProcOf(hWnd), anyLeft ? &HookWndProc : original) << "after step " << step;
    }
    DestroyWindow(hWnd);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(HooksSubclassWnd, AWindowDestroyedWithHooksDetachesThemAllAndOnlyItsProcedureSeesTheEnd) {
  HWND hWnd = NewWindow();
  NamedHook a("a"), b("b"), c("c");
  for (NamedHook* hook : {&a, &b, &c}) hook->HookWindow(hWnd);
  testwin::ClearLog();
  DestroyWindow(hWnd);
  for (NamedHook* hook : {&a, &b, &c}) {
    // All three must be detached before WM_NCDESTROY, the last message a window gets, is passed
    // on.
    EXPECT_FALSE(hook->IsHooked());
    EXPECT_EQ(std::count(hook->messages.begin(), hook->messages.end(), static_cast<UINT>(WM_NCDESTROY)), 0);
    // The hooks did see the window go up to that point.
    EXPECT_EQ(std::count(hook->messages.begin(), hook->messages.end(), static_cast<UINT>(WM_DESTROY)), 1);
  }
  EXPECT_EQ(testwin::Count(hWnd, WM_NCDESTROY), 1);
  // Nothing of the chain is left for that handle.
  g_seen.clear();
  // Called directly because the handle is dead and SendMessageA would not get here. An entry left
  // over for it would put a name in g_seen.
  HookWndProc(hWnd, kProbe, 0, 0);
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(HooksSubclassWnd, AHookDestroyedWhileAttachedLeavesTheOthersWorking) {
  HWND hWnd = NewWindow();
  WNDPROC original = ProcOf(hWnd);
  NamedHook a("a");
  auto b = std::make_unique<NamedHook>("b");
  NamedHook c("c");
  a.HookWindow(hWnd);
  b->HookWindow(hWnd);
  c.HookWindow(hWnd);
  // Takes out the middle of the chain through the destructor alone, so c has to be linked to a.
  b.reset();
  EXPECT_EQ(Probe(hWnd), (std::vector<std::string>{"c", "a", "window"}));
  EXPECT_EQ(c.Next(), &a);
  c.HookWindow(static_cast<HWND>(nullptr));
  a.HookWindow(static_cast<HWND>(nullptr));
  EXPECT_EQ(ProcOf(hWnd), original);
}

TEST_F(HooksSubclassWnd, DetachingADetachedHookChangesNothing) {
  HWND hWnd = NewWindow();
  NamedHook attached("a");
  NamedHook idle("idle");
  attached.HookWindow(hWnd);
  EXPECT_TRUE(idle.HookWindow(static_cast<HWND>(nullptr)));
  EXPECT_TRUE(idle.HookWindow(static_cast<CWnd*>(nullptr)));
  EXPECT_FALSE(idle.IsHooked());
  EXPECT_EQ(ProcOf(hWnd), &HookWndProc);
  EXPECT_EQ(Probe(hWnd), (std::vector<std::string>{"a", "window"}));
}

TEST_F(HooksSubclassWnd, AHookSwallowsAMessageByAnsweringItself) {
  HWND hWnd = NewWindow();
  NamedHook older("older"), newer("newer");
  older.HookWindow(hWnd);
  newer.HookWindow(hWnd);
  newer.onMessage = [](UINT msg, WPARAM, LPARAM, LRESULT* pResult) {
    if (msg != kProbe) return false;
    *pResult = 4711;
    return true;
  };
  testwin::ClearLog();
  g_seen.clear();
  EXPECT_EQ(SendMessageA(hWnd, kProbe, 0, 0), 4711);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"newer"}));
  EXPECT_EQ(testwin::Count(hWnd, kProbe), 0);
}

TEST_F(HooksSubclassWnd, DefaultInsideANestedMessagePassesOnItsOwnMessage) {
  HWND hWnd = NewWindow();
  NamedHook hook("a");
  hook.HookWindow(hWnd);
  const UINT kOuter = WM_APP + 10, kInner = WM_APP + 11;
  hook.onMessage = [&](UINT msg, WPARAM, LPARAM, LRESULT* pResult) {
    if (msg == kOuter) {
      // Sent before the outer message is passed on, so the inner one replaces the current message
      // for a while. The Default call after it must still pass on 1 and 2, not 7 and 8.
      SendMessageA(hWnd, kInner, 7, 8);
      *pResult = hook.CallDefault();
      return true;
    }
    if (msg == kInner) {
      *pResult = hook.CallDefault();
      return true;
    }
    return false;
  };
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  // A copy by value, since the sends below change the thread's record.
  const MSG before = pState->m_lastSentMsg;
  testwin::ClearLog();
  SendMessageA(hWnd, kOuter, 1, 2);
  std::vector<testwin::Logged> passed;
  for (const testwin::Logged& l : testwin::Log())
    if (l.hwnd == hWnd && (l.msg == kOuter || l.msg == kInner)) passed.push_back(l);
  ASSERT_EQ(passed.size(), 2u);
  // The inner message is logged first: it reaches the window while the outer one is still held in
  // the hook.
  EXPECT_EQ(passed[0].msg, kInner);
  EXPECT_EQ(passed[0].wParam, 7u);
  EXPECT_EQ(passed[0].lParam, 8);
  EXPECT_EQ(passed[1].msg, kOuter);
  EXPECT_EQ(passed[1].wParam, 1u);
  EXPECT_EQ(passed[1].lParam, 2);
  // The record is the caller's again afterwards.
  EXPECT_EQ(pState->m_lastSentMsg.hwnd, before.hwnd);
  EXPECT_EQ(pState->m_lastSentMsg.message, before.message);
  EXPECT_EQ(pState->m_lastSentMsg.wParam, before.wParam);
  EXPECT_EQ(pState->m_lastSentMsg.lParam, before.lParam);
}

TEST_F(HooksSubclassWnd, AHookAttachedElsewhereMovesOverWhole) {
  HWND hFirst = NewWindow();
  HWND hSecond = NewWindow();
  WNDPROC original = ProcOf(hFirst);
  NamedHook hook("a");
  hook.HookWindow(hFirst);
  // No detach comes before this; the hook has to leave the first window by itself.
  hook.HookWindow(hSecond);
  EXPECT_EQ(hook.m_hWnd, hSecond);
  EXPECT_EQ(ProcOf(hFirst), original);
  EXPECT_EQ(Probe(hFirst), (std::vector<std::string>{"window"}));
  EXPECT_EQ(Probe(hSecond), (std::vector<std::string>{"a", "window"}));
}

// A framework window: the hooks come before its message map, and its end still runs
// the framework's clean-up.
class MapWindow : public CWnd {
 public:
  explicit MapWindow(int* pDestroyed) : m_pDestroyed(pDestroyed) {}
  std::vector<UINT> mapped;

 protected:
  LRESULT OnProbe(WPARAM, LPARAM) {
    mapped.push_back(kProbe);
    g_seen.push_back("map");
    // A value other than zero, so the sender can tell this answer from that of default handling.
    return 5;
  }
  // Only counts. The object lives on the test's stack, so it must not delete itself here.
  void PostNcDestroy() override { ++*m_pDestroyed; }
  DECLARE_MESSAGE_MAP()

 private:
  int* m_pDestroyed;
};

BEGIN_MESSAGE_MAP(MapWindow, CWnd)
  ON_MESSAGE(kProbe, OnProbe)
END_MESSAGE_MAP()

TEST_F(HooksSubclassWnd, HooksComeBeforeAFrameworkWindowsMessageMap) {
  int nDestroyed = 0;
  MapWindow wnd(&nDestroyed);
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "map", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                           nullptr, nullptr));
  NamedHook hook("hook");
  hook.HookWindow(&wnd);
  // The original procedure is the framework's own, which is how a message leaving the chain gets
  // to the message map.
  EXPECT_EQ(hook.OldWndProc(), AfxGetAfxWndProc());
  g_seen.clear();
  EXPECT_EQ(wnd.SendMessage(kProbe), 5);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"hook", "map"}));
  // Kept for the lookup below, because the window object's handle is null once it is destroyed.
  HWND hWnd = wnd.m_hWnd;
  wnd.DestroyWindow();
  EXPECT_FALSE(hook.IsHooked());
  EXPECT_EQ(nDestroyed, 1);
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST(HooksLibrary, TheLibraryJoinedTheModuleChainAndItsClassIsFoundByName) {
  CRuntimeClass* pClass = RUNTIME_CLASS(CSubclassWnd);
  EXPECT_STREQ(pClass->m_lpszClassName, "CSubclassWnd");
  EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CObject)));
  EXPECT_EQ(CRuntimeClass::FromName("CSubclassWnd"), pClass);
  NamedHook hook("a");
  // NamedHook declares no runtime class, so it answers with the one it inherits.
  EXPECT_TRUE(hook.IsKindOf(RUNTIME_CLASS(CSubclassWnd)));
  // Finds the library by the address of a function inside it, with no need for its file name.
  HMODULE hVantle = base::ModuleFromAddress(reinterpret_cast<const void*>(&HookWndProc));
  ASSERT_NE(hVantle, nullptr);
  std::vector<HMODULE> chain = AfxGetExtensionModules();
  EXPECT_NE(std::find(chain.begin(), chain.end(), hVantle), chain.end());
}

}  // namespace
