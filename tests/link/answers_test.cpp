// The sendings awaiting an answer, block by block, and how answers settle them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "link/answers.h"
#include "models/model.h"
#include "report/ramtbl2.h"

namespace {

// Block `block` of the first area placed as `value` bytes; its data.
std::vector<unsigned char> place(int block, unsigned char value) {
    std::memset(BACKUP_AREAS[0].start + 128 * block, value, 128);
    return std::vector<unsigned char>(128, value);
}

TEST(Answers, BlocksAreNumberedThroughTheAreasInPassOrder) {
    EXPECT_EQ(block_of(0, BACKUP_AREAS[0].base), 0);
    EXPECT_EQ(block_of(0, BACKUP_AREAS[0].base + 3 * 128), 3);
    EXPECT_EQ(block_of(1, BACKUP_AREAS[1].base), requests_for(BACKUP_AREAS[0].size));
    EXPECT_EQ(block_of(2, BACKUP_AREAS[2].base), REQUEST_COUNT - 1);
}

// Block `block` sent twice, one answer taken: one sending still awaits its answer.
void one_answer_awaited(int block) {
    block_sent(block);
    block_sent(block);
    block_answered(block);
}

TEST(Answers, AReplyWithThePlacedDataOfABlockAwaitingAnAnswerIsItsLateAnswer) {
    answers_reset();
    const auto zeros = place(0, 0x00), ones = place(1, 0x11);
    one_answer_awaited(0);
    block_sent(1);
    EXPECT_FALSE(late_answer(1, ones.data(), 128)) << "the block in hand's own data";
    EXPECT_TRUE(late_answer(1, zeros.data(), 128));
    EXPECT_FALSE(late_answer(1, zeros.data(), 128)) << "block 0 awaits nothing more";
    EXPECT_FALSE(late_answer(1, zeros.data(), 127)) << "another length";
}

TEST(Answers, TheBlockInHandsAnswerSettlesEveryEarlierBlock) {
    answers_reset();
    const auto zeros = place(0, 0x00), ones = place(1, 0x11);
    one_answer_awaited(0);
    one_answer_awaited(1);  // block 0's second answer is no longer to come
    block_sent(2);
    EXPECT_FALSE(late_answer(2, zeros.data(), 128));
    EXPECT_TRUE(late_answer(2, ones.data(), 128));
    EXPECT_TRUE(answers_awaited());  // block 2's own sending
}

TEST(Answers, AGarbledReplySettlesTheOldestSendingAwaited) {
    answers_reset();
    const auto zeros = place(0, 0x00);
    one_answer_awaited(0);
    block_sent(1);
    answer_garbled();  // taken for block 0's
    EXPECT_FALSE(late_answer(1, zeros.data(), 128));
    EXPECT_TRUE(answers_awaited());  // block 1's own sending
    answer_garbled();
    EXPECT_FALSE(answers_awaited());
    answer_garbled();  // nothing awaited: nothing changes
    EXPECT_FALSE(answers_awaited());
}

}  // namespace
