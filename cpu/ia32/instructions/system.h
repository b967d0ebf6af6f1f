// System instructions, checks of selectors, and the few instructions that belong to no family.
#pragma once

#include "cpu/ia32/operand.h"

namespace ia32_core {

// ---- system.cpp

void SGDT_Ms(modrm m);
void SIDT_Ms(modrm m);
void LGDT_Ms(modrm m);
void LIDT_Ms(modrm m);
void SMSW_Ew(modrm m);
void LMSW_Ew(modrm m);
void INVLPG(modrm m);

void MOV_RdCd();
void MOV_CdRd();
void MOV_RdDd();
void MOV_DdRd();
void CLTS();
void INVD();  // and WBINVD: there is no cache
void HLT();
void RDMSR();  // and WRMSR: there are no such registers

// These end the program.
void LOADALL286();
void LOADALL();
void RSM();
void RDTSC();
void MOV_RdTd();
void MOV_TdRd();

void NOP();
void CPUID();
void undefined_opcode();

// There is no coprocessor: an escape is only stepped over.
void ESC();
void ESC_D9();

// ---- selectors.cpp: undefined in real and virtual-8086 mode

void SLDT_Ew(modrm m);
void STR_Ew(modrm m);
void LLDT_Ew(modrm m);
void LTR_Ew(modrm m);
void VERR_Ew(modrm m);
void VERW_Ew(modrm m);
void LAR_GvEw();
void LSL_GvEw();
void ARPL_EwGw();

inline void require_privilege() {
    require(cpl() == 0, exc_protection);
}

}  // namespace ia32_core
