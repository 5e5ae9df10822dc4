// Far addresses for things that live outside the machine's memory (the code of
// interrupt handlers, data handed to DOS in DS:DX), and the vector table that
// holds the handlers' addresses.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace pc::hw {

struct far_address {
    uint16_t seg, off;
    bool operator==(const far_address&) const = default;
};

// The code address of a handler; the same handler always gets the same one.
far_address code_address(isr_t handler);
// The handler at a code address, or nullptr when none was given that address.
isr_t handler_at(far_address address);

// The address of data: inside the memory its own seg:off, else one of its own.
far_address data_address(const void* data);
// What a data address points at: a registered object or a place in memory.
const void* data_at(far_address address);

// Interrupt vector `number` in the table at 0000:0000 (offset word, then segment word).
far_address vector(int number);
void set_vector(int number, far_address address);

}  // namespace pc::hw
