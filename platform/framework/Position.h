// Positions in the framework's lists and maps: opaque to callers, a node inside.
#pragma once

typedef struct __POSITION* POSITION;

// Returned by a map's GetStartPosition when it holds elements: the walk has not begun.
#define BEFORE_START_POSITION ((POSITION)-1L)
