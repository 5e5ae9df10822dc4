#include "link/answers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "models/model.h"
#include "report/ramtbl2.h"

namespace {

constexpr int BLOCK_SIZE = 128;

uint16_t unanswered[REQUEST_COUNT];  // sendings per block

// Where block `block` lies in its area, and its length.
const signed char* block_data(int block, int& length) {
    for (const backup_area& area : BACKUP_AREAS) {
        const int count = requests_for(area.size);
        if (block < count) {
            length = block == count - 1 ? last_block_of(area.size) : BLOCK_SIZE;
            return area.start + BLOCK_SIZE * block;
        }
        block -= count;
    }
    length = 0;
    return nullptr;
}

void settle_before(int block) { std::fill_n(unanswered, block, 0); }

}  // namespace

void answers_reset() { std::memset(unanswered, 0, sizeof unanswered); }

int block_of(int area, unsigned long first_address) {
    int block = 0;
    for (int m = 0; m < area; ++m) block += requests_for(BACKUP_AREAS[m].size);
    return block + static_cast<int>((first_address - BACKUP_AREAS[area].base) / BLOCK_SIZE);
}

void block_sent(int block) { ++unanswered[block]; }

void block_answered(int block) {
    settle_before(block);
    if (unanswered[block] != 0) --unanswered[block];
}

bool late_answer(int block, const unsigned char* data, int length) {
    for (int k = 0; k < block; ++k) {
        if (unanswered[k] == 0) continue;
        int placed_length;
        const signed char* placed = block_data(k, placed_length);
        if (placed_length == length && std::memcmp(placed, data, length) == 0) {
            --unanswered[k];
            return true;
        }
    }
    return false;
}

void answer_garbled() {
    for (uint16_t& count : unanswered) {
        if (count != 0) {
            --count;
            return;
        }
    }
}

bool answers_awaited() {
    for (const uint16_t count : unanswered)
        if (count != 0) return true;
    return false;
}
