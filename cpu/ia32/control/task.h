// The task state segment: its inner stacks, its I/O permission bitmap, and the switch between tasks.
#pragma once

#include <cstdint>

#include "cpu/ia32/memory/descriptor.h"

namespace ia32_core {

void load_task_register(uint16_t selector);

far_pointer get_stack_pointer_from_tss(unsigned level);
uint16_t get_backlink_selector_from_tss();

// A present TSS of one of the given types, from the GDT. Any other selector raises `fault`.
selector_record fetch_task(uint16_t selector, uint32_t types, exception_vector fault);

enum class task_link {
    jump,  // the old task is left
    call,  // it stays busy, and the new one links back to it; also for interrupts
    iret,  // it is left for the one that it links back to
};

// A fault before the old task is saved belongs to that task, a later one to the new task.
void task_switch(selector_record task, task_link link);

// #GP(0) unless the bitmap of the running task opens all `width` ports.
void check_io_bitmap(uint16_t port, unsigned width);

}  // namespace ia32_core
