/*
 * Puts the backend through windows and connections that fail under it, and checks that it carries
 * on. The inspector's separate connection does the damage, by destroying a window or killing a
 * client, and the backend is then called as if nothing had happened. Most checks use the shared
 * backend, so they also ask that its connection is not lost; the test that does lose one makes a
 * second backend for it.
 */
#include <gtest/gtest.h>

#include "X11TestSupport.h"

namespace x11test {
namespace {

gfx::Surface Filled(int w, int h, gfx::Pixel p) { return gfx::Surface(w, h, p); }

TEST(X11Errors, WindowsDestroyedBehindOurBackAreHarmless) {
  TestWindow gone(50, RECT{10, 10, 110, 110}, "gone");
  TestWindow kept(51, RECT{200, 10, 300, 110}, "kept");
  ASSERT_TRUE(gone.ShowAndWait(false));
  ASSERT_TRUE(kept.ShowAndWait(false));
  Inspector& in = Inspector::Get();
  // The window goes through another client's connection, while the backend's calls below still
  // name it by its HWND.
  XDestroyWindow(in.Dpy(), gone.Xid());
  in.Sync();
  PumpFor(50);

  gfx::Surface pixels = Filled(100, 100, 0x336699);
  RECT all{0, 0, 100, 100};
  backend::CursorShape hand;
  hand.standardId = 32649;
  Be().Present(gone.Hwnd(), pixels, &all, 1);
  Be().SetNativeRect(gone.Hwnd(), RECT{20, 20, 120, 120});
  Be().SetNativeTitle(gone.Hwnd(), "still here?");
  Be().SetCursorShape(gone.Hwnd(), hand);
  Be().SetNativeTopmost(gone.Hwnd(), true);
  Be().FocusNativeWindow(gone.Hwnd());
  Be().ShowNativeWindow(gone.Hwnd(), false, false);
  // X errors arrive some time after the request that caused them, so the queue is pumped before
  // asking whether the connection survived.
  PumpFor(100);
  EXPECT_FALSE(Be().Lost());

  // Painting the other window and reading a pixel back shows that requests still get through after
  // the failed ones.
  Be().Present(kept.Hwnd(), pixels, &all, 1);
  std::vector<gfx::Pixel> got = in.Image(kept.Xid(), 50, 50, 1, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], 0x336699u);
}

TEST(X11Errors, UnknownWindowsAreIgnored) {
  HWND nobody = Hwnd(999);
  gfx::Surface pixels = Filled(10, 10, 0);
  RECT all{0, 0, 10, 10};
  Be().Present(nobody, pixels, &all, 1);
  Be().SetNativeRect(nobody, all);
  Be().ShowNativeWindow(nobody, true, true);
  Be().IconifyNativeWindow(nobody);
  Be().DestroyNativeWindow(nobody);
  Be().GrabPointer(nobody);
  EXPECT_EQ(Be().XWindow(nobody), static_cast<Window>(None));
  PumpFor(50);
  EXPECT_FALSE(Be().Lost());
}

TEST(X11Errors, EventsOfADestroyedWindowAreDropped) {
  auto w = std::make_unique<TestWindow>(52, RECT{10, 10, 110, 110}, "brief");
  HWND h = w->Hwnd();
  Be().ShowNativeWindow(h, true, false);
  // Let its Expose reach our queue, then destroy it before the event is taken.
  Be().Wait(2000, "test");
  w.reset();
  // The first loop takes what is already queued; the pump after it catches events still on their
  // way from the server.
  Event ev;
  while (Be().NextEvent(ev)) EXPECT_NE(ev.hwnd, h);
  std::vector<Event> later = PumpFor(200);
  for (const Event& e : later) EXPECT_NE(e.hwnd, h);
}

TEST(X11Errors, ALostConnectionIsReportedOnceAndNothingTouchesItAgain) {
  std::string error;
  std::unique_ptr<backend::Backend> made = backend::CreateX11(&error);
  ASSERT_NE(made, nullptr) << error;
  auto& second = dynamic_cast<backend::X11Backend&>(*made);
  backend::NativeWindowParams p;
  p.hwnd = Hwnd(60);
  p.rect = RECT{0, 0, 50, 50};
  second.CreateNativeWindow(p);
  second.ShowNativeWindow(p.hwnd, true, false);
  ASSERT_TRUE(second.SetClipboardText("before"));
  Window xid = second.XWindow(p.hwnd);
  Event ev;
  // With the queue emptied first, the lost connection is what the long wait below should return
  // for.
  while (second.NextEvent(ev)) {
  }

  // The server drops the client, as when the X server goes away.
  Inspector& in = Inspector::Get();
  // XKillClient closes the connection of whichever client owns the given resource, so a window of
  // the second backend ends that backend alone.
  XKillClient(in.Dpy(), xid);
  in.Sync();
  DWORD start = second.Now();
  second.Wait(5000, "test");
  EXPECT_LT(second.Now() - start, 2000u);
  bool lost = false;
  // The loss may take several waits to surface, so it is looked for in up to 100 rounds of 50 ms.
  for (int i = 0; i < 100 && !lost; ++i) {
    while (second.NextEvent(ev)) lost |= ev.type == EventType::DisplayLost;
    if (!lost) second.Wait(50, "test");
  }
  ASSERT_TRUE(lost);
  EXPECT_TRUE(second.Lost());
  // The loss was taken from the queue above and must not be reported again.
  EXPECT_FALSE(second.NextEvent(ev));

  // Everything after is a quiet failure, and waiting still waits.
  gfx::Surface pixels(50, 50);
  RECT all{0, 0, 50, 50};
  second.Present(p.hwnd, pixels, &all, 1);
  second.SetNativeRect(p.hwnd, all);
  std::string text;
  EXPECT_FALSE(second.GetClipboardText(text));
  EXPECT_FALSE(second.SetClipboardText("after"));
  second.CursorPos();
  // A closed socket always polls as ready, so a wait that still watched it would return at once or
  // spin. The elapsed time rules out the first, the CPU time the second.
  double cpu = ProcessCpuMs();
  start = second.Now();
  second.Wait(100, "test");
  EXPECT_GE(second.Now() - start, 95u);
  EXPECT_LT(ProcessCpuMs() - cpu, 20.0);
  // The wake comes before the wait and has to be remembered, or the infinite wait would never end.
  second.Wake();
  start = second.Now();
  second.Wait(INFINITE, "test");
  EXPECT_LT(second.Now() - start, 100u);
  second.DestroyNativeWindow(p.hwnd);
  made.reset();

  // Our own connection is untouched.
  EXPECT_FALSE(Be().Lost());
  ASSERT_TRUE(Be().SetClipboardText("ours"));
  std::string got;
  EXPECT_TRUE(Be().GetClipboardText(got));
}

}  // namespace
}  // namespace x11test
