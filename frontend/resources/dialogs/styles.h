// What the dialog templates share. In a template the order of the lines is the tab order, and a label stands
// just before the control that its mnemonic leads to.
#pragma once

#include "frontend/resources/ids.h"

#define IDC_LABEL (-1)

#define DIALOG_FONT 8, "MS Shell Dlg"
#define MODAL_STYLE DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU
#define PAGE_STYLE WS_CHILD | WS_DISABLED | WS_CAPTION

#define STARTS_GROUP WS_GROUP | WS_TABSTOP  // the first radio button, and the control after the last
#define CHOICE_LIST CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
#define EDITABLE_LIST CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP
#define SLIDER "msctls_trackbar32", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP
#define SWITCH_PICTURE "Static", SS_OWNERDRAW | SS_NOTIFY  // the room in which the picture is centred
