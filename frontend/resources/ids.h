// The numbers of the resources. Controls are numbered in a header beside the .rc file of their dialog.
#pragma once

#define IDI_PROGRAM 101
#define IDI_UTILITY 102

#define IDR_MAIN_MENU 103
#define IDR_TOOL_WINDOW_MENU 104
#define IDR_KEY_DISPLAY_MENU 105
#define IDR_DEBUG_VIEW_MENU 106

#define IDD_CONFIGURE 107
#define IDD_NEW_FLOPPY 108
#define IDD_NEW_FLOPPY_144 109
#define IDD_NEW_HARD_DISK 110
#define IDD_NEW_SASI_DISK 111
#define IDD_SCREEN_VIDEO 112
#define IDD_SCREEN_CHIP 113
#define IDD_SCREEN_TIMING 114
#define IDD_SERIAL_COM1 115
#define IDD_SERIAL_PC9861K 116
#define IDD_SERIAL_CHANNEL1 117
#define IDD_SERIAL_CHANNEL2 118
#define IDD_SOUND_MIXER 119
#define IDD_SOUND_14 120
#define IDD_SOUND_26 121
#define IDD_SOUND_86 122
#define IDD_SOUND_SPEAK 123
#define IDD_MPU98 124
#define IDD_SOUND_JOYPAD 125
#define IDD_CALENDAR 126
#define IDD_ABOUT 127

// The window class that the templates of modal dialogs name. Property-sheet pages name none.
#define DIALOG_CLASS "vkzdialog"

// Texts of the menu items that are added at start-up
#define IDS_TOOL_WINDOW 30001
#define IDS_KEY_DISPLAY 30002
#define IDS_SOFT_KEYBOARD 30003
#define IDS_CENTRE 30004
#define IDS_WINDOW_SNAP 30005
#define IDS_BACKGROUND 30006
#define IDS_BACKGROUND_SOUND 30007
#define IDS_320X200 30008
#define IDS_480X300 30009
#define IDS_640X400 30010
#define IDS_800X500 30011
#define IDS_960X600 30012
#define IDS_1280X800 30013
#define IDS_MEMORY_MAP 30101
#define IDS_DUMP_MEMORY 30102
#define IDS_DEBUG_VIEW 30103
#define IDS_DUMP_REGISTERS 30202
#define IDS_HARD_DISK 30401
#define IDS_OPEN 30411
#define IDS_EJECT 30412
#define IDS_REMOVE 30413
#define IDS_FDD1 30421
#define IDS_FDD2 30422
#define IDS_FDD3 30423
#define IDS_FDD4 30424
#define IDS_SASI1 30431
#define IDS_SASI2 30432
#define IDS_SCSI0 30451
#define IDS_SCSI1 30452
#define IDS_SCSI2 30453
#define IDS_SCSI3 30454
