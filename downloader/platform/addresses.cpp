#include "platform/addresses.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/memory.h"

namespace pc::hw {

namespace {

// Handlers sit 4 bytes apart from C000:0000; outside data 16 bytes apart from
// D000:0000, reusing the oldest slot when all are taken.
constexpr uint16_t code_segment = 0xC000;
constexpr uint16_t data_segment = 0xD000;
constexpr unsigned data_slots = 0x10000 / 16;
constexpr uint32_t vector_size = 4;

std::mutex registry_lock;
std::vector<isr_t> handlers;
std::unordered_map<isr_t, unsigned> handler_index;
std::vector<const void*> data_objects(data_slots);
std::unordered_map<const void*, unsigned> data_index;
unsigned next_data_slot;

}  // namespace

far_address code_address(isr_t handler) {
    std::lock_guard l(registry_lock);
    auto [it, added] = handler_index.try_emplace(handler, unsigned(handlers.size()));
    if (added) handlers.push_back(handler);
    return {code_segment, uint16_t(it->second * 4)};
}

isr_t handler_at(far_address a) {
    if (a.seg != code_segment || a.off % 4) return nullptr;
    std::lock_guard l(registry_lock);
    unsigned i = a.off / 4;
    return i < handlers.size() ? handlers[i] : nullptr;
}

far_address data_address(const void* data) {
    auto* p = static_cast<const unsigned char*>(data);
    if (p >= memory() && p < memory() + memory_size) {
        auto linear_address = uint32_t(p - memory());
        return {uint16_t(linear_address >> 4), uint16_t(linear_address & 0xF)};
    }
    std::lock_guard l(registry_lock);
    auto it = data_index.find(data);
    if (it == data_index.end()) {
        unsigned slot = next_data_slot;
        next_data_slot = (next_data_slot + 1) % data_slots;
        if (data_objects[slot]) data_index.erase(data_objects[slot]);
        data_objects[slot] = data;
        it = data_index.emplace(data, slot).first;
    }
    return {data_segment, uint16_t(it->second * 16)};
}

far_address vector(int number) {
    const uint32_t entry = uint32_t(number) * vector_size;
    return {peek16(entry + 2), peek16(entry)};
}

void set_vector(int number, far_address a) {
    const uint32_t entry = uint32_t(number) * vector_size;
    poke16(entry, a.off);
    poke16(entry + 2, a.seg);
}

const void* data_at(far_address a) {
    if (a.seg == data_segment && a.off % 16 == 0) {
        std::lock_guard l(registry_lock);
        if (const void* p = data_objects[a.off / 16]) return p;
    }
    return memory() + linear(a.seg, a.off);
}

}  // namespace pc::hw
