; The keyboard's code tables at FD80:0E00, one for each shift state. An entry is the character of a scan code.
; XFER, HOME, NFER and the function keys have no character: their entry becomes the high byte of the key word.
%include "machine/bios/rom/machine.inc"

%assign NONE 0xFF
%assign ESC 0x1B
%assign BS 0x08
%assign TAB 0x09
%assign CR 0x0D

; Every table has the four rows of the typewriter keys, scan codes 00h-33h, and then this.
; other_keys XFER, HOME, NFER, F1, {KEYPAD}
%macro other_keys 5
    db ' ', %1
    times 8 db 0  ; ROLL UP, ROLL DOWN, INS, DEL and the arrows
    db %2, 0      ; and HELP
    db %5, %3
    times 4 db NONE
  %assign %%key 0
  %rep 10
    %if %4 == NONE
      db NONE
    %else
      db %4 + %%key
    %endif
    %assign %%key %%key + 1
  %endrep
%endmacro

%define KEYPAD "-/789*456+123=0,."

; Plain
    db ESC, "1234567890-^\", BS
    db TAB, "qwertyuiop@[", CR
    db "asdfghjkl;:]"
    db "zxcvbnm,./", NONE
    other_keys 0x35, 0x3E, 0x51, 0x62, KEYPAD

; SHIFT
    db ESC, `!"#$%&'()0=\`|`, BS
    db TAB, "QWERTYUIOP~{", CR
    db "ASDFGHJKL+*}"
    db "ZXCVBNM<>?_"
    other_keys 0xA5, 0xAE, 0xA1, 0x82, KEYPAD

; CAPS
    db ESC, "1234567890-^\", BS
    db TAB, "QWERTYUIOP@[", CR
    db "ASDFGHJKL;:]"
    db "ZXCVBNM,./", NONE
    other_keys 0x35, 0x3E, 0xA1, 0x62, KEYPAD

; CAPS and SHIFT
    db ESC, `!"#$%&'()0=\`|`, BS
    db TAB, "qwertyuiop~{", CR
    db "asdfghjkl+*}"
    db "zxcvbnm<>?_"
    other_keys 0xA5, 0xAE, 0xA1, 0x82, KEYPAD

; kana TEXT: half-width katakana, whose codes A1h-DFh stand in Unicode's order from FF61h on.
%macro kana 1
  %strlen %%length %1
  %assign %%at 1
  %rep %%length / 3
    %substr %%middle %1 %%at + 1
    %substr %%last %1 %%at + 2
    db ((%%middle & 3) << 6 | %%last & 0x3F) + 0xA1 - 0x61
    %assign %%at %%at + 3
  %endrep
%endmacro

; KANA
    db ESC
    kana "ﾇﾌｱｳｴｵﾔﾕﾖﾜﾎﾍｰ"
    db BS, TAB
    kana "ﾀﾃｲｽｶﾝﾅﾆﾗｾﾞﾟ"
    db CR
    kana "ﾁﾄｼﾊｷｸﾏﾉﾘﾚｹﾑ"
    kana "ﾂｻｿﾋｺﾐﾓﾈﾙﾒﾛ"
    other_keys 0x35, 0x3E, 0x51, 0x62, KEYPAD

; KANA and SHIFT
    db ESC
    kana "ﾇﾌｧｩｪｫｬｭｮｦﾎﾍｰ"
    db BS, TAB
    kana "ﾀﾃｨｽｶﾝﾅﾆﾗｾﾞ｢"
    db CR
    kana "ﾁﾄｼﾊｷｸﾏﾉﾘﾚｹ｣"
    kana "ｯｻｿﾋｺﾐﾓ､｡･ﾛ"
    other_keys 0xA5, 0xAE, 0xA1, 0x82, KEYPAD

; GRPH: bars, box lines, card suits and the kanji of dates and times
    db ESC, NONE, NONE, NONE, NONE, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0x8C, 0x8B, 0xF1, BS
    db TAB, 0x9C, 0x9D, 0xE4, 0xE5, 0xEE, 0xEF, 0xF0, 0xE8, 0xE9, 0x8D, 0x8A, NONE, CR
    db 0x9E, 0x9F, 0xE6, 0xE7, 0xEC, 0xED, 0xEA, 0xEB, 0x8E, 0x89, 0x94, NONE
    db 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x97, NONE
    other_keys 0x35, NONE, 0x51, NONE, \
        {"-/", 0x98, 0x91, 0x99, 0x95, 0xE1, 0xE2, 0xE3, 0xE0, 0x93, 0x8F, 0x92, 0x96, 0x9A, 0x90, 0x9B}

; control TEXT: the control character of each letter, and nothing for a dot.
%macro control 1
  %strlen %%length %1
  %assign %%at 1
  %rep %%length
    %substr %%letter %1 %%at
    %if %%letter == '.'
      db NONE
    %else
      db %%letter & 0x1F
    %endif
    %assign %%at %%at + 1
  %endrep
%endmacro

; CTRL
    db ESC
    control "...........^\"
    db BS, TAB
    control "QWERTYUIOP@["
    db CR
    control "ASDFGHJKL..]"
    control "ZXCVBNM..._"
    other_keys 0xB5, NONE, 0xB1, 0x92, KEYPAD

    fixed 8 * 96
