; The graphics library's ROM at F990:0000. Programs install interrupts A0h-AFh and CEh from its table.
%include "machine/bios/rom/machine.inc"

%assign ENTRY_COUNT 17
%assign ENTRY_SIZE 4
%assign PUT_CHARACTER 13

    dw ENTRY_COUNT, 0
%assign n 0
%rep ENTRY_COUNT - 1
  %if n == PUT_CHARACTER
    dw 0xA0 + n, put_character
  %else
    dw 0xA0 + n, entries + n * ENTRY_SIZE
  %endif
  %assign n n + 1
%endrep
    dw 0xCE, entries + n * ENTRY_SIZE

    fixed 0x0050
entries:
%rep ENTRY_COUNT
    trap
    sti
    jmp short await_drawing
%endrep

    fixed 0x0094
await_drawing:
    trap  ; runs again and again while the graphics GDC is busy
    iret

; glyph LINE...: a byte for each line of eight dots.
%macro glyph 1-*
  %rep %0
    %assign %%dots 0
    %assign %%column 1
    %rep 8
      %substr %%dot %1 %%column
      %assign %%dots %%dots * 2 + (%%dot == '#')
      %assign %%column %%column + 1
    %endrep
    db %%dots
    %rotate 1
  %endrep
%endmacro

; The characters that the half-width kanji row lacks, 8 x 16.
    fixed 0x00A0
%rep 2
    glyph "........", \
          "...#....", \
          "...#....", \
          "...#....", \
          "...#....", \
          "...#....", \
          "...#....", \
          "........"
%endrep

    fixed 0x00B0
    glyph "........", \
          ".##...#.", \
          "#..#..#.", \
          "#...##.."

; Codes 80h-9Fh and E0h-FFh. The ROM build copies these from the character generator, so that they look the
; same on both screens.
    fixed 0x00C0

    fixed 0x04C0
put_character:
    jmp near entries + PUT_CHARACTER * ENTRY_SIZE
