// Letting go of many texts at once (a replaced list, the copy an undone sort kept) takes
// a while, each text's count of holders being touched: it is done on a thread of its
// own, one release after another, so that the user-interface thread goes on.
#pragma once

#include <functional>

// Runs the release apart, after those before it; the program's end waits for them all.
void ReleaseApart(std::function<void()> release);
// Waits until every release asked for is done.
void WaitForReleases();
