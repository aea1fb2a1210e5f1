// Every resource, control and command id of Quillet, for the program's sources and
// its resource scripts alike.
#pragma once

// ---- Framework ids the resources use ----
// Spelled exactly as the framework's own header spells them, so that a source
// including both sees one definition of each.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_MRU_FILE1 0xE110
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_FIND 0xE124
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_UNDO 0xE12B
#define ID_EDIT_REDO 0xE12C
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801

#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001

// Prompts of the system-menu commands: SC_SIZE 0xF000 onward, 0x10 apart.
#define AFX_IDS_SCSIZE 0xEF00
#define AFX_IDS_SCMOVE 0xEF01
#define AFX_IDS_SCMINIMIZE 0xEF02
#define AFX_IDS_SCMAXIMIZE 0xEF03
#define AFX_IDS_SCNEXTWINDOW 0xEF04
#define AFX_IDS_SCPREVWINDOW 0xEF05
#define AFX_IDS_SCCLOSE 0xEF06
#define AFX_IDS_SCRESTORE 0xEF12
#define AFX_IDS_SCTASKLIST 0xEF13

// ---- Resources ----
#define IDD_ABOUTBOX 100
#define IDD_VIEW_OPTIONS 102
// Document template string, main menu, accelerators, main toolbar and frame icon.
#define IDR_MAINFRAME 128
#define IDR_QUILLETTYPE 129
// The tray menu; also the tray icon's id.
#define IDR_TRAYMENU 133
#define IDD_GENERAL_OPTIONS 134
// Images of menu commands that are not on the main toolbar; never shown as a bar.
#define IDR_MENUIMAGES 135
#define IDR_CONTEXTMENU 136
#define IDI_ABOUT 137
// 256-colour strips of the main toolbar's ten images, 16 by 16 each.
#define IDB_TOOLBAR_HOT 142
#define IDB_TOOLBAR_COLD 143

// ---- Status bar panes ----
#define ID_INDICATOR_COUNT 59138
#define ID_INDICATOR_ITEM 61204
#define ID_INDICATOR_TOTAL 61205

// ---- Commands of the program ----
#define ID_VIEW_FONT 32774
#define ID_EDIT_STOP_MONITOR 32785
#define ID_EDIT_OPTIONS 32786
#define ID_TRAY_RESTORE 32787
#define ID_EDIT_SORT_ASCENDING 32791
#define ID_EDIT_SORT_DESCENDING 32792
// Images only: no menu item carries these.
#define ID_VIEW_TOPMOST 32802
#define ID_VIEW_FULLDRAG 32804
#define ID_VIEW_SNAP 32805

// ---- Controls of the About box ----
#define IDC_SUPPORT_LINK 1000
#define IDC_ICON_LINK 1001
#define IDC_MAIL_LINK 1004
#define IDC_DESIGNER_LINK 1005

// ---- Controls of the option pages ----
#define IDC_AUTOSAVE 1006
#define IDC_SNAP_SIZE 1007
#define IDC_AUTOSAVE_INTERVAL 1010
#define IDC_UNDO_BUFFER 1011
#define IDC_HSCROLL_SIZE 1012
#define IDC_FULLDRAG 1014
#define IDC_SNAP 1015
#define IDC_TOPMOST 1016
