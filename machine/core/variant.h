// Which of the two machines is being built. Shared code is compiled once for each and asks
// `if constexpr (is_pc9821)`.
#pragma once

#ifdef VKZ_PC9821
inline constexpr bool is_pc9821 = true;  // vkz1x64: PC-9821, IA-32
#else
inline constexpr bool is_pc9821 = false;  // vkzx64: PC-9801, 80286 or V30
#endif
