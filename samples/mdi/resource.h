// Resource and command ids of the MDI sample, for its sources and its resource script.
#pragma once

// Framework ids, spelled as the framework's header spells them.
#define ID_FILE_NEW 0xE100
#define ID_FILE_CLOSE 0xE102
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_WINDOW_NEW 0xE130
#define ID_WINDOW_ARRANGE 0xE131
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define ID_APP_EXIT 0xE141
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define AFX_IDS_IDLEMESSAGE 0xE001

// The frame's resources, and those of the two document types.
#define IDR_MAINFRAME 128
#define IDR_TEXTTYPE 129
#define IDR_MEMOTYPE 130

#define ID_FILE_NEW_MEMO 32771
#define ID_MEMO_STAMP 32772
