// The control ids of the common dialogs, for hook procedures and tests that look for
// the dialogs' controls; apart from commdlgapi.h, as their short names would clash.
#pragma once

#define chx1 0x0410
#define chx2 0x0411
#define rad1 0x0420
#define rad2 0x0421
#define grp1 0x0430
#define grp2 0x0431
#define stc1 0x0440
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define stc5 0x0444
#define cmb1 0x0470
#define cmb2 0x0471
#define lst1 0x0460
#define lst2 0x0461
#define lst3 0x0462
#define edt1 0x0480
#define edt2 0x0481
#define edt3 0x0482
#define psh1 0x0400
#define psh2 0x0401
#define psh3 0x0402
#define pshHelp 0x040E
