// The controls of the serial option sheet and of the MPU-PC98II dialog.
#pragma once

// The first control of each port's page
#define IDC_COM1_PAGE 1048
#define IDC_CHANNEL1_PAGE 1077
#define IDC_CHANNEL2_PAGE 1098

// Counted from there: the connection, then what belongs to a host COM port, then what belongs to MIDI
#define PORT_CONNECTION 0
#define PORT_SERIAL_LABELS 1
#define PORT_SPEED 9
#define PORT_DATA_BITS 10
#define PORT_PARITY 11
#define PORT_STOP_BITS 12
#define PORT_MIDI_LABELS 13
#define PORT_MIDI_OUT 16
#define PORT_MODULE 17
#define PORT_USE_DEFINE_FILE 18
#define PORT_DEFINE_FILE 19
#define PORT_BROWSE 20

#define IDC_PC9861K_ENABLE 1069
#define IDC_CHANNEL1_SPEED 1070
#define IDC_CHANNEL1_INTERRUPT 1071
#define IDC_CHANNEL1_MODE 1072
#define IDC_CHANNEL2_SPEED 1073
#define IDC_CHANNEL2_INTERRUPT 1074
#define IDC_CHANNEL2_MODE 1075
#define IDC_PC9861K_PICTURE 1076

#define IDC_MPU_PORT 1119
#define IDC_MPU_INTERRUPT 1120
#define IDC_MPU_DEFAULT 1121
#define IDC_MPU_PICTURE 1122
#define IDC_MPU_MIDI_OUT 1123
#define IDC_MPU_MIDI_IN 1124
#define IDC_MPU_MODULE 1125
#define IDC_MPU_USE_DEFINE_FILE 1126
#define IDC_MPU_DEFINE_FILE 1127
#define IDC_MPU_BROWSE 1128
