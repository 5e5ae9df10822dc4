// Serial driver: the 8250 UARTs of COM1 and COM2, a receive ring per port fed
// by its interrupt, and polled transmission.
#pragma once

#include <cstdint>

#include "platform/pc.h"

inline constexpr uint16_t RING_SIZE = 1000;

extern unsigned char speed;    // divisor latch low byte
extern unsigned char tx_data;  // the byte the transmit routines send

// Receive rings: the handler adds, the read routines take with interrupts off.
extern unsigned char s_buffer[RING_SIZE], ss_buffer[RING_SIZE];
extern uint16_t s_buffcnt, ss_buffcnt;
extern uint16_t head, tail, hhead, ttail;

void initial();
void com1_open();
void com2_open();
unsigned char s_rdbuff();
unsigned char ss_rdbuff();
void s_rdpurge();
void ss_rdpurge();
void SEND_COM1();
void SEND_COM2();
void s_intsrv(pc::REGS& regs);
void ss_intsrv(pc::REGS& regs);
void Crit_Err(pc::REGS& regs);
