#include "link/rxtx.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "console/sub.h"
#include "link/answers.h"
#include "link/main.h"
#include "link/rxtx_menus.h"
#include "link/sio.h"
#include "link/var.h"
#include "models/model.h"
#include "platform/pc.h"
#include "report/down_ut.h"
#include "report/ramtbl2.h"

uint16_t* buffcnt;
unsigned char (*rdbuff)();
void (*rdpurge)();
void (*SEND_FUNC)();

int rx_att = 1;
unsigned long addr_ptr[2];

namespace {

pc::REGS regs;
pc::SREGS sregs;
uint16_t v_seg, v_off, vv_seg, vv_off, v_seg1, v_off1;

constexpr int ESC = 27;
constexpr unsigned char STX = 0x02, NAK_BYTE = 0x15, READ_BLOCK = 0x08;
constexpr int REQUEST_SIZE = 12;
constexpr unsigned char REQUEST_LENGTH = REQUEST_SIZE - 2;  // the bytes after the length byte
constexpr int REPLY_BUFFER_SIZE = 132;
constexpr double ANSWER_SECONDS = 20.0;
// Before a request is sent again, the rest of a reply still on its way (a reply
// takes 0.14 s at 9600 bd) passes: the line is to be quiet this long, but the
// wait ends after DRAIN_SECONDS whatever comes.
constexpr double QUIET_SECONDS = 0.5;
constexpr double DRAIN_SECONDS = 2.0;
// An earlier block's late answer was put aside: the answer to the request in
// hand comes right behind it; when the line stays quiet this long instead, the
// answer put aside was most likely this one's, and the request is sent again.
constexpr double BEHIND_SECONDS = 1.0;
const char f_hexa[] = "tmp.hex";  // the memory image

constexpr int DOS_INT = 0x21;
constexpr uint8_t DOS_SET_VECTOR = 0x25, DOS_GET_VECTOR = 0x35;
// Interrupt vectors: COM1 (IRQ 4), COM2 (IRQ 3), DOS critical error.
constexpr uint8_t COM1_VECTOR = 0x0C, COM2_VECTOR = 0x0B, CRITICAL_ERROR_VECTOR = 0x24;

void vector_get(uint8_t vector, uint16_t& seg, uint16_t& off) {
    regs.h.ah = DOS_GET_VECTOR;
    regs.h.al = vector;
    pc::int86x(DOS_INT, &regs, &regs, &sregs);
    seg = sregs.es;
    off = regs.x.bx;
}

void vector_set(uint8_t vector, uint16_t seg, uint16_t off) {
    regs.h.ah = DOS_SET_VECTOR;
    regs.h.al = vector;
    sregs.ds = seg;
    regs.x.dx = off;
    pc::int86x(DOS_INT, &regs, &regs, &sregs);
}

void vector_set(uint8_t vector, pc::isr_t handler) {
    vector_set(vector, pc::FP_SEG(handler), pc::FP_OFF(handler));
}

void status_lines(int att) {
    PUTSTRNG("DOWNLOADING.......", 10, 10, att);
    PUTSTRNG("Press ESC key to cancel", 11, 10, att);
}

// A key waits: read it; true when it is ESC.
bool esc_pressed() { return pc::kbhit() && pc::getch() == ESC; }

// The bound port's device went away during the run: its error rows, then a key.
bool line_lost() {
    const char* fault = port_fault();
    if (fault == nullptr) return false;
    show_error(fault);
    pc::getch();
    return true;
}

// ESC or a line that went away ends the download.
bool download_stopped() { return line_lost() || esc_pressed(); }

bool seconds_passed(long since, double seconds) {
    return (pc::clock() - since) / pc::CLK_TCK >= seconds;
}

// After a failed attempt: drops what arrives until the line has been quiet for
// QUIET_SECONDS, at most for DRAIN_SECONDS, so that the rest of a reply still
// on its way is not read as the start of the answer to the repetition. False
// on ESC or a line that went away.
bool line_drained() {
    const long began = pc::clock();
    long quiet_since = began;
    for (;;) {
        if (download_stopped()) return false;
        if (*buffcnt != 0) {
            rdpurge();
            quiet_since = pc::clock();
        } else if (seconds_passed(quiet_since, QUIET_SECONDS)) {
            return true;
        }
        if (seconds_passed(began, DRAIN_SECONDS)) {
            rdpurge();
            return true;
        }
    }
}

void put_address(unsigned char* p, unsigned long address) {
    p[0] = static_cast<unsigned char>(address >> 24);
    p[1] = static_cast<unsigned char>(address >> 16);
    p[2] = static_cast<unsigned char>(address >> 8);
    p[3] = static_cast<unsigned char>(address);
}

// Writes the three BACKUP regions to the image stream: 0, or the error that stopped it.
int write_image() {
    for (const backup_area& area : BACKUP_AREAS)
        for (int k = 0; k < area.size; ++k)
            if (std::fputc(area.start[k], ram_fp) == EOF) return errno;
    return std::fflush(ram_fp) == 0 ? 0 : errno;
}

void reload_image(FILE* fp) {
    for (const backup_area& area : BACKUP_AREAS) {
        for (int k = 0; k < area.size; ++k) {
            const int c = std::fgetc(fp);
            if (c == EOF) return;
            area.start[k] = static_cast<unsigned char>(c);
        }
    }
}

// The file-error lines, the file and the reason below them; then a key.
void file_error(const char* name, const char* reason) {
    constexpr int WIDTH = 80 - 10;
    show_error("Cannot open input file.");
    char line[WIDTH + 1];
    const int name_len = static_cast<int>(std::strlen(name));
    const int room = WIDTH - static_cast<int>(std::strlen(reason)) - 2;
    if (name_len <= room) {
        std::snprintf(line, sizeof line, "%s: %s", name, reason);
    } else {  // the end of the name, so that the reason stays on the row
        const int keep = room > 3 ? room - 3 : 0;
        std::snprintf(line, sizeof line, "...%s: %s", name + name_len - keep, reason);
    }
    const int len = static_cast<int>(std::strlen(line));
    std::memset(line + len, ' ', WIDTH - len);  // over whatever the row held
    line[WIDTH] = '\0';
    PUTSTRNG(line, 22, 10, CN);
    pc::getch();
}

void file_error(const char* name, int error) {
    file_error(name, std::strerror(error != 0 ? error : EIO));
}

// The absolute, normal path `name` leads to, with the links of its existing
// part resolved, and a link at its end followed even where it leads to a file
// that does not exist yet (opening the name would create that file).
std::optional<std::filesystem::path> path_of(const char* name) {
    namespace fs = std::filesystem;
    constexpr int MAX_LINKS = 40;  // as many as the system follows
    std::error_code ec;
    fs::path path = fs::absolute(name, ec);
    if (ec) return std::nullopt;
    for (int links = 0;; ++links) {
        path = fs::weakly_canonical(path, ec);
        if (ec) return std::nullopt;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) break;
        if (links == MAX_LINKS) return std::nullopt;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = path.parent_path() / target;  // an absolute target replaces the whole path
    }
    return path.lexically_normal();
}

// True when `name` is the image file: the same file when both exist (a hard
// link too), or the same path.
bool names_image(const char* name) {
    std::error_code ec;
    if (std::filesystem::equivalent(name, f_hexa, ec)) return true;
    const auto report = path_of(name), image = path_of(f_hexa);
    return report && image && *report == *image;
}

constexpr int ERROR_TEXT_WIDTH = 70 - 18;  // after the "  ERROR MESSAGE : " column

// How much of `message` one error row takes: up to the last blank that fits.
int error_row_length(const char* message) {
    int n = static_cast<int>(std::strlen(message));
    if (n > ERROR_TEXT_WIDTH) {
        n = ERROR_TEXT_WIDTH;
        while (n > 0 && message[n] != ' ') --n;
        if (n == 0) n = ERROR_TEXT_WIDTH;
    }
    return n;
}

const char* next_error_row(const char* message, int n) {
    message += n;
    while (*message == ' ') ++message;
    return message;
}

}  // namespace

void show_error(const char* message) {
    constexpr int FIRST_ROW = 20, LAST_TEXT_ROW = 23;
    // A message longer than four rows begins higher, below the download's status lines.
    constexpr int HIGHEST_ROW = 13;
    int rows = 0;
    for (const char* m = message; *m != '\0' || rows == 0; m = next_error_row(m, error_row_length(m))) ++rows;
    int row = std::max(HIGHEST_ROW, std::min(FIRST_ROW, LAST_TEXT_ROW + 1 - rows));
    PUTSTRNG("!!", row, 8, CR);
    const char* lead = "  ERROR MESSAGE : ";
    while (row <= LAST_TEXT_ROW) {
        const int n = error_row_length(message);
        char line[80];
        std::snprintf(line, sizeof line, "%s%.*s", lead, n, message);
        PUTSTRNG(line, row++, 10, CN);
        message = next_error_row(message, n);
        if (*message == '\0') break;
        lead = "                  ";
    }
    PUTSTRNG("                  Press any key to continue.", row, 10, CN);
}

void SET_PORT() {
    if (comm_port == 0) {
        buffcnt = &s_buffcnt;
        rdbuff = s_rdbuff;
        rdpurge = s_rdpurge;
        SEND_FUNC = SEND_COM1;
        com1_open();
    } else {
        buffcnt = &ss_buffcnt;
        rdbuff = ss_rdbuff;
        rdpurge = ss_rdpurge;
        SEND_FUNC = SEND_COM2;
        com2_open();
    }
}

const char* port_fault() { return pc::serial_fault(comm_port == 0 ? 0 : 1); }

void send_data() {
    if (flag_send == 0) return;
    SEND_FUNC();
    rx_att = 0;
    status_lines(CN);
    trace_byte(tx_data);
}

int read_data() {
    if (flag_send == 0) return 0;
    const unsigned char byte = rdbuff();
    rx_att = 1;
    status_lines(CK);
    trace_byte(byte);
    return byte;
}

void GET_MSG() {
    if (*buffcnt != 0) read_data();
}

void save_vector() {
    vector_get(COM1_VECTOR, v_seg, v_off);
    vector_get(COM2_VECTOR, vv_seg, vv_off);
    vector_get(CRITICAL_ERROR_VECTOR, v_seg1, v_off1);
}

void Instal_int_v() {
    vector_set(COM1_VECTOR, s_intsrv);
    vector_set(COM2_VECTOR, ss_intsrv);
    vector_set(CRITICAL_ERROR_VECTOR, Crit_Err);
}

void set_vector() {
    vector_set(COM1_VECTOR, v_seg, v_off);
    vector_set(COM2_VECTOR, vv_seg, vv_off);
    vector_set(CRITICAL_ERROR_VECTOR, v_seg1, v_off1);
}

void make_packet(unsigned char* tx_pkt, unsigned long* start_addr, unsigned long* end_addr) {
    tx_pkt[0] = STX;
    tx_pkt[1] = REQUEST_LENGTH;
    tx_pkt[2] = READ_BLOCK;
    if (static_cast<uint32_t>(*end_addr - *start_addr) <= 128) {
        addr_ptr[0] = *start_addr;
        addr_ptr[1] = *end_addr;
    } else {
        addr_ptr[0] = *start_addr;
        addr_ptr[1] = *start_addr + 127;
        *start_addr += 128;
    }
    put_address(tx_pkt + 3, addr_ptr[0]);
    put_address(tx_pkt + 7, addr_ptr[1]);
    unsigned char sum = 0;
    for (int k = 3; k <= 10; ++k) sum = static_cast<unsigned char>(sum + tx_pkt[k]);
    tx_pkt[11] = sum;
}

// 1 good, 2 no start byte, 3 bad count or checksum. Reads only the L + 3
// bytes of the reply to the block last requested.
int is_error_chk_packet(const unsigned char* rx_buffer, unsigned long*, unsigned long*) {
    if (rx_buffer[0] != STX) return 2;
    const unsigned n = rx_buffer[1];
    if (n != addr_ptr[1] - addr_ptr[0] + 1) return 3;
    unsigned char sum = 0;
    for (unsigned k = 2; k <= n + 1; ++k) sum = static_cast<unsigned char>(sum + rx_buffer[k]);
    return rx_buffer[n + 2] == sum ? 1 : 3;
}

int HEXA_MODE() {
    unsigned char tx_pkt[REQUEST_SIZE];
    unsigned char rx_buffer[REPLY_BUFFER_SIZE];
    unsigned long start_addr = 0, end_addr = 0;
    int rx_packet_size = 0;
    long start = 0;
    int re_Tx_cnt = 0;
    signed char is_re_Tx = 0, is_exit = 0;
    int i = 0;
    int packet_cnt2 = 0;
    int block = 0;            // the block in hand, numbered through the areas
    bool ask_again = false;    // the same request once more, no failed attempt
    long put_aside = -1;       // when a late answer was put aside, nothing having come since

    rxtx_flag = 1;
    t_row = t_col = 0;
    cls();
    if ((ram_fp = pc::fopen(f_hexa, "wb")) == nullptr) {
        file_error(f_hexa, errno);
        return 0;
    }
    cls();
    flag_send = 1;
    answers_reset();

    for (int m = 0; m < BACKUP_AREA_COUNT; ++m) {
        const backup_area& area = BACKUP_AREAS[m];
        is_exit = 0;
        start_addr = area.base;
        end_addr = area.base + area.size - 1;
        while (!is_exit) {
            if (download_stopped()) return 0;
            if (re_Tx_cnt == 3 && !ask_again) {
                PUTSTRNG("NO CONNECTION ERROR", 13, 10, CR);
                pc::getch();
                return 0;
            }
            if (ask_again) {
                ask_again = false;
            } else if (is_re_Tx) {
                ++re_Tx_cnt;
                is_re_Tx = 0;
                if (!line_drained()) return 0;
            } else {
                make_packet(tx_pkt, &start_addr, &end_addr);
                block = block_of(m, addr_ptr[0]);
                // What came before the request can only be a late answer; with
                // none awaited it is noise (bytes after the last reply).
                if (!answers_awaited()) rdpurge();
            }
            for (int k = 0; k < REQUEST_SIZE; ++k) {
                tx_data = tx_pkt[k];
                send_data();
            }
            block_sent(block);
            rx_packet_size = static_cast<uint16_t>(addr_ptr[1] - addr_ptr[0] + 3);
            start = pc::clock();
            i = 0;
            put_aside = -1;
            for (;;) {
                if (download_stopped()) return 0;
                if (*buffcnt != 0) {
                    rx_buffer[i] = static_cast<unsigned char>(read_data());
                    if (i == 0 && rx_buffer[i] == NAK_BYTE) {
                        pc::printf("\nRECEIVED NAK");
                        answer_garbled();
                        is_re_Tx = 1;
                        break;
                    }
                    if (i == rx_packet_size) {
                        ++packet_cnt2;
                        if (const int result = is_error_chk_packet(rx_buffer, &start_addr, &end_addr); result != 1) {
                            // Garbled; one that does not begin with STX came out
                            // of step and may hold no answer's start.
                            if (result != 2) answer_garbled();
                            is_re_Tx = 1;
                            break;
                        }
                        if (!late_answer(block, rx_buffer + 2, rx_packet_size - 2)) {
                            block_answered(block);
                            is_re_Tx = 0;
                            break;
                        }
                        // An earlier block's late answer: the answer to this
                        // request may still come within its answer time.
                        i = 0;
                        put_aside = pc::clock();
                        continue;
                    }
                    ++i;
                    mvcur(20, 10);
                    pc::printf(PROGRESS_TOTAL_TEXT, packet_cnt2, i);
                } else if (seconds_passed(start, ANSWER_SECONDS)) {
                    pc::printf("\nNO ANSWER ERROR");
                    // A reply cut short counts only when it began like one.
                    if (i > 0 && rx_buffer[0] == STX) answer_garbled();
                    is_re_Tx = 1;
                    break;
                } else if (i == 0 && put_aside >= 0 && seconds_passed(put_aside, BEHIND_SECONDS)) {
                    ask_again = true;
                    break;
                }
            }
            if (is_re_Tx || ask_again) continue;
            re_Tx_cnt = 0;
            if (addr_ptr[1] == end_addr) {
                is_exit = 1;
                for (unsigned long a = start_addr; a <= end_addr; ++a)
                    area.start[a - area.base] = rx_buffer[2 + (a - start_addr)];
            } else {
                for (unsigned long a = start_addr - 128; a < start_addr; ++a)
                    area.start[a - area.base] = rx_buffer[2 + (a - start_addr + 128)];
            }
        }
    }

    rxtx_flag = 0;
    if (const int error = write_image()) {
        file_error(f_hexa, error);
        return 0;
    }
    PUTSTRNG("DOWNLOADING successfully", 13, 10, CR);
    flag_send = 0;
    return 1;
}

// The report name is the download routines' f_name, apart from the menus'
// f_name of the file-name dialogs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"

int create_report(const char* f_name) {
    if (names_image(f_name)) {
        file_error(f_name, "Is the memory image; give the report another name");
        return 0;
    }
    // Appending creates the file and leaves what it holds: the report run replaces it.
    FILE* report = pc::fopen(f_name, "ab");
    if (report == nullptr) {
        file_error(f_name, errno);
        return 0;
    }
    std::fclose(report);  // nothing written: created is all it is for
    return 1;
}

void DOWNLOAD(const char* f_name) {
    if (create_report(f_name) == 0) QUIT();
    if (HEXA_MODE() != 0 && DISP_FILE(f_name) != 0) exit_status = 0;
    QUIT();
}

int DISP_FILE(const char* f_name) {
    FILE* fp;

    if ((fp = pc::fopen(f_hexa, "rb")) == nullptr) {
        file_error(f_hexa, errno);
        return 0;
    }
    if ((down_fp = pc::fopen(f_name, "w")) == nullptr) {
        const int error = errno;
        std::fclose(fp);
        file_error(f_name, error);
        return 0;
    }
    reload_image(fp);
    cls();
    CUROFF();
    errno = 0;
    for (int k = 0; k < MMC_COUNT; ++k) MMC_FUNC[k](TO_FILE);
    std::fclose(fp);
    const bool written = std::fflush(down_fp) == 0 && std::ferror(down_fp) == 0;
    int error = written ? 0 : errno;
    const bool closed = std::fclose(down_fp) == 0;
    if (written && !closed) error = errno;
    down_fp = nullptr;
    if (!written || !closed) {
        file_error(f_name, error);
        return 0;
    }
    return 1;
}

#pragma GCC diagnostic pop
