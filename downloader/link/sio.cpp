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
constexpr uint8_t PIC_UNMASK_IRQ4 = 0xEF, PIC_UNMASK_IRQ3 = 0xF7;  // AND masks of port 21h
// LCR: bits to set, and AND masks that clear the bits named.
constexpr uint8_t LCR_DIVISOR_LATCH = 0x80, LCR_8_DATA_BITS = 0x03;
constexpr uint8_t LCR_DIVISOR_LATCH_OFF = 0x7F;
constexpr uint8_t LCR_PARITY_OFF = 0x47;    // parity, even and stick parity (and the latch) off
constexpr uint8_t LCR_ONE_STOP_BIT = 0x7B;  // the second stop bit (and the latch) off
// MCR in one write: DTR and RTS kept (OUT1, OUT2 and loop-back off), then DTR, RTS and OUT2 on.
constexpr uint8_t MCR_KEEP_DTR_RTS = 0x03, MCR_DTR_RTS_OUT2 = 0x0B;
constexpr uint8_t IER_RECEIVED_DATA = 0x01;
// A byte is given up when the transmitter stays busy this long: far longer
// than one character time, short enough that a line that takes nothing cannot
// hang the program. The poll limit holds when the clock stands still.
constexpr long TX_WAIT_TICKS = 2;
constexpr long TX_POLL_LIMIT = 100000;

// Read, change the bits named, write back: the other bits keep their value.
void or_bits(uint16_t port, uint8_t bits) { pc::outportb(port, static_cast<uint8_t>(pc::inportb(port) | bits)); }
void and_bits(uint16_t port, uint8_t mask) { pc::outportb(port, static_cast<uint8_t>(pc::inportb(port) & mask)); }

void open(uint16_t base, uint8_t pic_unmask) {
    and_bits(PIC_MASK, pic_unmask);
    pc::inportb(base + RBR);
    or_bits(base + LCR, LCR_DIVISOR_LATCH);
    pc::outportb(base + DLL, speed);
    pc::outportb(base + DLM, 0);
    and_bits(base + LCR, LCR_DIVISOR_LATCH_OFF);
    or_bits(base + LCR, LCR_8_DATA_BITS);
    and_bits(base + LCR, LCR_PARITY_OFF);
    and_bits(base + LCR, LCR_ONE_STOP_BIT);
    pc::outportb(base + MCR, static_cast<uint8_t>((pc::inportb(base + MCR) & MCR_KEEP_DTR_RTS) | MCR_DTR_RTS_OUT2));
    pc::outportb(base + IER, IER_RECEIVED_DATA);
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

void com1_open() { open(COM1_BASE, PIC_UNMASK_IRQ4); }
void com2_open() { open(COM2_BASE, PIC_UNMASK_IRQ3); }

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
