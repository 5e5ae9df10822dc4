// The machine's 1 MB of memory and the BIOS data area in it.
#pragma once

#include <cstdint>

namespace pc::hw {

constexpr uint32_t memory_size = 1u << 20;

// The memory; it stays at one place for the life of the process.
unsigned char* memory();

// Linear address of seg:off, wrapping at 1 MB as an 8086 does.
constexpr uint32_t linear(uint16_t seg, uint16_t off) {
    return ((uint32_t(seg) << 4) + off) & (memory_size - 1);
}

// Locations in the BIOS data area.
namespace bda {
constexpr uint32_t video_mode = 0x449;    // byte
constexpr uint32_t columns = 0x44A;       // word
constexpr uint32_t cursor = 0x450;        // page 0: column byte, then row byte
constexpr uint32_t cursor_shape = 0x460;  // word: end line (low), start line (high)
constexpr uint32_t active_page = 0x462;   // byte
constexpr uint32_t ticks = 0x46C;         // 32-bit tick count
}  // namespace bda

uint16_t peek16(uint32_t address);
void poke16(uint32_t address, uint16_t value);
void poke32(uint32_t address, uint32_t value);

// Everything back to zero.
void clear_memory();

}  // namespace pc::hw
