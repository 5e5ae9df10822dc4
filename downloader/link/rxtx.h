// Port binding, the download's byte routines, interrupt vectors, the download
// protocol, the image file and the report run.
#pragma once

#include <cstdint>

// The bound port; everything above the driver reaches the line through these.
extern uint16_t* buffcnt;               // unread count of the bound ring
extern unsigned char (*rdbuff)();       // takes the oldest unread byte
extern void (*rdpurge)();               // drops every byte received so far
extern void (*SEND_FUNC)();             // sends tx_data

extern int rx_att;                  // 0 after a byte was sent, 1 after one was read
extern unsigned long addr_ptr[2];   // first and last address of the block last requested

void SET_PORT();
const char* port_fault();  // why the bound port's device cannot be used, or null
void send_data();
int read_data();
void GET_MSG();

void save_vector();
void Instal_int_v();
void set_vector();

void make_packet(unsigned char* tx_pkt, unsigned long* start_addr, unsigned long* end_addr);
int is_error_chk_packet(const unsigned char* rx_buffer, unsigned long* start_addr,
                        unsigned long* end_addr);
int HEXA_MODE();

// Creates the report file when it does not exist, leaving an existing one as
// it is; refuses the image file. 0 after the file-error lines.
int create_report(const char* f_name);
[[noreturn]] void DOWNLOAD(const char* f_name);
int DISP_FILE(const char* f_name);

// "!!" and the message at row 20, "Press any key to continue." below it.
void show_error(const char* message);
