// The sendings of each block of the download that still await an answer.
//
// A reply carries no address: an answer that comes late for one block looks
// like the answer to the block asked for after it. A late answer holds the
// data of its own block, and the telephone system's memory does not change
// during the download, so a reply whose data equal those placed for another
// block that still awaits an answer is taken for that block's late answer.
// Blocks are numbered from 0 through the three areas, in pass order.
#pragma once

void answers_reset();                   // no block sent yet
int block_of(int area, unsigned long first_address);  // the block a request of the pass asks for
void block_sent(int block);             // one more sending of it awaits its answer
void block_answered(int block);         // an answer to one of its sendings has come
bool others_unanswered(int block);      // another block still awaits an answer
// Another block that still awaits an answer and whose placed data are the
// `length` bytes at `data`; -1 when there is none.
int late_answer_of(int block, const unsigned char* data, int length);
