// The controls of the screen option sheet. A slider's value is shown by the control after it.
#pragma once

#define IDC_LCD 1027
#define IDC_LCD_REVERSE 1028
#define IDC_SKIPLINE 1029
#define IDC_SKIPLINE_RATIO 1030

#define IDC_GDC_7220 1032
#define IDC_GDC_72020 1033
#define IDC_CHARGER_GROUP 1034
#define IDC_CHARGER_NONE 1035
#define IDC_CHARGER_GRCG 1036
#define IDC_CHARGER_GRCG_PLUS 1037
#define IDC_CHARGER_EGC 1038
#define IDC_16_COLOURS 1039

#define IDC_TEXT_WAIT 1040
#define IDC_GRAPHICS_WAIT 1042
#define IDC_CHARGER_WAIT 1044
#define IDC_PALETTE_TIMING 1046
