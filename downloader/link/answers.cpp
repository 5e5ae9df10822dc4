#include "link/answers.h"

#include <cstring>

#include "models/model.h"
#include "report/ramtbl2.h"

namespace {

constexpr int BLOCK_SIZE = 128;

unsigned char unanswered[REQUEST_COUNT];  // sendings per block (at most four)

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

}  // namespace

void answers_reset() { std::memset(unanswered, 0, sizeof unanswered); }

int block_of(int area, unsigned long first_address) {
    int block = 0;
    for (int m = 0; m < area; ++m) block += requests_for(BACKUP_AREAS[m].size);
    return block + static_cast<int>((first_address - BACKUP_AREAS[area].base) / BLOCK_SIZE);
}

void block_sent(int block) { ++unanswered[block]; }

void block_answered(int block) {
    if (unanswered[block] != 0) --unanswered[block];
}

bool others_unanswered(int block) {
    for (int k = 0; k < REQUEST_COUNT; ++k)
        if (k != block && unanswered[k] != 0) return true;
    return false;
}

int late_answer_of(int block, const unsigned char* data, int length) {
    for (int k = 0; k < REQUEST_COUNT; ++k) {
        if (k == block || unanswered[k] == 0) continue;
        int placed_length;
        const signed char* placed = block_data(k, placed_length);
        if (placed_length == length && std::memcmp(placed, data, length) == 0) return k;
    }
    return -1;
}
