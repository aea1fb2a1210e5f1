// Ids shared by sample.rc and the tests that read its resources back.
#pragma once

#define IDS_APP_TITLE 1
#define IDS_COPIED (IDS_APP_TITLE + 16)
#define IDS_WAVE 18
#define IDS_LAST 0xFFFF

#define IDR_MAINFRAME 128
#define IDD_OPTIONS 130
#define IDD_ABOUT 131
#define IDI_TINY 140
#define IDC_POINTER 141
#define IDR_DATA 142

#define IDC_NAME 1001
#define IDC_WRAP 1002
#define IDC_LEVEL 1003

#define ID_EDIT_COPY 0xE122
#define ID_EDIT_PASTE 0xE125
#define ID_APP_EXIT 0xE141
#define ID_VIEW_TOOLBAR 0xE800
#define ID_HELP_INDEX 0xE142

// Only the directives above count for the resource compiler.
inline constexpr char kSampleTitle[] = "クリップボード履歴";
