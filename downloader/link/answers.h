// The sendings of each block of the download that still await an answer.
//
// A reply carries no address: an answer that comes late for one block looks
// like the answer to the block asked for after it. What tells them apart:
// - a late answer holds the data of its own block, and the telephone
//   system's memory does not change during the download, so a reply whose
//   data equal those placed for an earlier block still awaiting an answer may
//   be that block's late answer;
// - the telephone system answers the requests in the order they come and the
//   line keeps the order of bytes, so once an answer to a later sending is in,
//   no answer to an earlier one is still to come.
// Blocks are numbered from 0 through the three areas, in pass order.
#pragma once

void answers_reset();                                  // no block sent yet
int block_of(int area, unsigned long first_address);  // the block a request of the pass asks for
void block_sent(int block);                            // one more sending of it awaits its answer
// The block in hand took an answer to one of its sendings: every earlier
// block's sendings are settled, so only the block before the one in hand can
// still await an answer.
void block_answered(int block);
// A good reply for the block in hand whose data are those placed for an
// earlier block still awaiting an answer is taken for that block's late
// answer: true, and one of its sendings is settled.
bool late_answer(int block, const unsigned char* data, int length);
// A NAK or a garbled reply answered a sending: the oldest still awaiting an
// answer is settled.
void answer_garbled();
bool answers_awaited();  // some sending still awaits its answer
