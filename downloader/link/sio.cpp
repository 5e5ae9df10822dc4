#include "link/sio.h"

unsigned char speed = 6;
unsigned char tx_data;

unsigned char s_buffer[RING_SIZE], ss_buffer[RING_SIZE];
uint16_t s_buffcnt, ss_buffcnt;
uint16_t head, tail, hhead, ttail;

namespace {

constexpr uint16_t COM1_BASE = 0x3F8, COM2_BASE = 0x2F8;
constexpr uint16_t RBR = 0, THR = 0, DLL = 0, IER = 1, DLM = 1, FCR = 2, LCR = 3, MCR = 4, LSR = 5;
constexpr uint16_t PIC_COMMAND = 0x20, PIC_MASK = 0x21;
constexpr uint8_t LSR_DATA_READY = 0x01, LSR_THR_EMPTY = 0x20;
constexpr uint8_t FCR_CLEAR_RECEIVE = 0x02;
constexpr uint8_t END_OF_INTERRUPT = 0x20;
// A byte is given up when the transmitter stays busy this long: far longer
// than one character time, short enough that a line that takes nothing cannot
// hang the program. The poll limit holds when the clock stands still.
constexpr long TX_WAIT_TICKS = 2;
constexpr long TX_POLL_LIMIT = 100000;

void update(uint16_t port, uint8_t and_mask, uint8_t or_mask) {
    pc::outportb(port, static_cast<uint8_t>((pc::inportb(port) & and_mask) | or_mask));
}

void open(uint16_t base, uint8_t pic_mask) {
    update(PIC_MASK, pic_mask, 0x00);
    pc::inportb(base + RBR);
    update(base + LCR, 0xFF, 0x80);
    pc::outportb(base + DLL, speed);
    pc::outportb(base + DLM, 0);
    update(base + LCR, 0x7F, 0x00);
    update(base + LCR, 0xFF, 0x03);
    update(base + LCR, 0x47, 0x00);
    update(base + LCR, 0x7B, 0x00);
    update(base + MCR, 0x03, 0x0B);
    pc::outportb(base + IER, 0x01);
    pc::inportb(base + RBR);
}

uint16_t next(uint16_t pos) { return pos + 1 == RING_SIZE ? 0 : pos + 1; }

// One byte per interrupt; a byte that finds the ring full is dropped.
void receive(uint16_t base, unsigned char* ring, uint16_t& count, uint16_t& write_pos) {
    pc::disable();
    if (pc::inportb(base + LSR) & LSR_DATA_READY) {
        unsigned char byte = pc::inportb(base + RBR);
        if (count < RING_SIZE) {
            ring[write_pos] = byte;
            write_pos = next(write_pos);
            ++count;
        }
    }
    pc::outportb(PIC_COMMAND, END_OF_INTERRUPT);
    pc::enable();
}

unsigned char take(const unsigned char* ring, uint16_t& count, uint16_t& read_pos) {
    unsigned char byte = 0;
    pc::disable();
    if (count != 0) {
        byte = ring[read_pos];
        read_pos = next(read_pos);
        --count;
    }
    pc::enable();
    return byte;
}

// Drops every byte received so far: those the UART and the line hold, then the ring.
void purge(uint16_t base, uint16_t& count, const uint16_t& write_pos, uint16_t& read_pos) {
    pc::disable();
    pc::outportb(base + FCR, FCR_CLEAR_RECEIVE);
    read_pos = write_pos;
    count = 0;
    pc::enable();
}

void send(uint16_t base) {
    pc::disable();
    const long began = pc::clock();
    for (long polls = 0; polls < TX_POLL_LIMIT && pc::clock() - began <= TX_WAIT_TICKS; ++polls) {
        if (pc::inportb(base + LSR) & LSR_THR_EMPTY) {
            pc::outportb(base + THR, tx_data);
            break;
        }
    }
    pc::enable();
}

}  // namespace

void initial() {
    head = tail = hhead = ttail = 0;
    s_buffcnt = ss_buffcnt = 0;
}

void com1_open() { open(COM1_BASE, 0xEF); }
void com2_open() { open(COM2_BASE, 0xF7); }

unsigned char s_rdbuff() { return take(s_buffer, s_buffcnt, tail); }
unsigned char ss_rdbuff() { return take(ss_buffer, ss_buffcnt, ttail); }

void s_rdpurge() { purge(COM1_BASE, s_buffcnt, head, tail); }
void ss_rdpurge() { purge(COM2_BASE, ss_buffcnt, hhead, ttail); }

void SEND_COM1() { send(COM1_BASE); }
void SEND_COM2() { send(COM2_BASE); }

void s_intsrv(pc::REGS&) { receive(COM1_BASE, s_buffer, s_buffcnt, head); }
void ss_intsrv(pc::REGS&) { receive(COM2_BASE, ss_buffer, ss_buffcnt, hhead); }

// DOS critical error: answer "ignore".
void Crit_Err(pc::REGS& regs) {
    pc::disable();
    regs.h.al = 0;
    pc::enable();
}
