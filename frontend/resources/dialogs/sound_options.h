// The controls of the sound board option sheet. A slider's value is shown by the control after it.
#pragma once

#define IDC_FM_VOLUME 1129
#define IDC_PSG_VOLUME 1131
#define IDC_ADPCM_VOLUME 1133
#define IDC_PCM_VOLUME 1135
#define IDC_RHYTHM_VOLUME 1137
#define IDC_MIXER_DEFAULT 1139

#define IDC_14_LEFT 1140
#define IDC_14_RIGHT 1142
#define IDC_14_F2 1144
#define IDC_14_F4 1146
#define IDC_14_F8 1148
#define IDC_14_F16 1150

#define IDC_26_PORT 1152
#define IDC_26_INTERRUPT 1153
#define IDC_26_ROM 1154
#define IDC_26_PICTURE 1155
#define IDC_26_DEFAULT 1156

#define IDC_86_PORT 1157
#define IDC_86_USE_INTERRUPT 1158
#define IDC_86_INTERRUPT 1159
#define IDC_86_SOUND_ID 1160
#define IDC_86_ROM 1161
#define IDC_86_PICTURE 1162
#define IDC_86_DEFAULT 1163

#define IDC_SPEAK_PORT 1164
#define IDC_SPEAK_INTERRUPT 1165
#define IDC_SPEAK_ROM 1166
#define IDC_SPEAK_PICTURE 1167
#define IDC_SPEAK_DEFAULT 1168
#define IDC_SPEAK_MIX_LEFT 1169
#define IDC_SPEAK_MIX_RIGHT 1170
#define IDC_SPEAK_MIX_LEVEL 1171
#define IDC_SPEAK_REVERSED 1172

// Each row has a box for the host's buttons A to D.
#define IDC_USE_JOYPAD 1173
#define IDC_TRIGGER1_ROW 1174
#define IDC_TRIGGER2_ROW 1178
#define IDC_RAPID_ROW 1182
