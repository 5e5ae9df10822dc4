#include "platform/memory.h"

#include <cstring>

namespace pc::hw {

namespace {
alignas(16) unsigned char ram[memory_size];
}

unsigned char* memory() { return ram; }

uint16_t peek16(uint32_t a) {
    return uint16_t(ram[a % memory_size] | ram[(a + 1) % memory_size] << 8);
}

void poke16(uint32_t a, uint16_t v) {
    ram[a % memory_size] = uint8_t(v);
    ram[(a + 1) % memory_size] = uint8_t(v >> 8);
}

void poke32(uint32_t a, uint32_t v) {
    poke16(a, uint16_t(v));
    poke16(a + 2, uint16_t(v >> 16));
}

void clear_memory() { std::memset(ram, 0, sizeof ram); }

}  // namespace pc::hw
