// Field converters and text tables of the report.
#include <cstdint>

#include "report/down_ut.h"
#include "report/ramtbl1.h"

// Blank, A-Z, "&!?[]", 0-9, ":*#$.", NUL.
const char ASCVTB[48] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ&!?[]0123456789:*#$.";

namespace {

// A stored byte, widened with its sign or not, as 0 to 255; -1 for no byte.
int stored_byte(int value) { return value >= -128 && value <= 255 ? value & 0xFF : -1; }

bool is_name_code(int b) { return b >= 0xD1 && b <= 0xFE; }

// The three characters of a directory number: a nibble above 9 is no digit.
void directory_number(int code, char* buf) {
    const std::uint16_t number = DIALTB[code];
    for (int i = 0; i < 3; ++i) {
        const int nibble = (number >> (4 * i)) & 0x0F;
        buf[i] = nibble <= 9 ? static_cast<char>('0' + nibble) : ' ';
    }
}

// `value` in `width` positions, in 16-bit signed arithmetic. Blank-led:
// leading zeros are blanks and the last position always holds a digit.
void decimal(std::int16_t value, int width, bool blank_led, char* str) {
    std::int16_t divisor = 1;
    for (int i = 1; i < width; ++i) divisor = static_cast<std::int16_t>(divisor * 10);
    bool written = false;
    for (int i = 0; i < width - 1; ++i) {
        const int quotient = value / divisor;
        if (quotient != 0 || written || !blank_led) {
            str[i] = digit_char(quotient);
            written = true;
        } else {
            str[i] = ' ';
        }
        value = static_cast<std::int16_t>(value % divisor);
        divisor = static_cast<std::int16_t>(divisor / 10);
    }
    str[width - 1] = digit_char(value % 10);
}

std::int16_t scaled(short var, int scale) { return static_cast<std::int16_t>(var * scale); }

}  // namespace

char digit_char(int d) {
    const int index = 32 + d;
    return index >= 0 && index < static_cast<int>(sizeof ASCVTB) ? ASCVTB[index] : ' ';
}

char name_char(int code) {
    const int b = stored_byte(code);
    return is_name_code(b) ? ASCVTB[b - 0xD0] : ' ';
}

void mvtlno(short port, char* buf) {
    if (port < 0 || port > PORT_CODE_COUNT - 1) return;
    directory_number(port, buf);
}

// The code is a stored byte, widened with its sign or not: 96 to 175 both ways.
void mvfeno(short port, char* buf) {
    const int code = stored_byte(port);
    if (code < 96 || code > 175) return;
    directory_number(code, buf);
}

void mvname(short port, char* buf) {
    if (port < 0 || port >= PORT_COUNT) return;
    const signed char* name = BPORTB[port].USRNAM;
    for (int i = 0; i < 12; ++i) {
        const int b = static_cast<unsigned char>(name[i]);
        if (is_name_code(b)) buf[i] = ASCVTB[b - 0xD0];
    }
}

void nibble2byte(short var, char* str) {
    str[0] = digit_char((var >> 4) & 0x0F);
    str[1] = digit_char(var & 0x0F);
}

void char2str_5_div_10(short var, char* str) { str[0] = digit_char(var / 10 % 10); }
void char2str_5_100(short var, char* str) { decimal(scaled(var, 100), 5, true, str); }
void char2str_4_20(short var, char* str) { decimal(scaled(var, 20), 4, true, str); }
void char2str_4_50(short var, char* str) { decimal(scaled(var, 50), 4, true, str); }
void char2str_4_100(short var, char* str) { decimal(scaled(var, 100), 4, true, str); }
void char2str_4(short var, char* str) { decimal(var, 4, true, str); }
void char2str_4_code(short var, char* str) { decimal(var, 4, false, str); }
void char2str_3(short var, char* str) { decimal(var, 3, true, str); }
void char2str_2(short var, char* str) { decimal(var, 2, false, str); }

void hexa2str_2(short var, char* str) {
    str[0] = digit_char(var / 16);
    str[1] = digit_char(var % 16);
}

const char* const str_stn_lock[3] = {"UNLOCK", "LOCK", "ERROR"};
const char* const str_ans_mode[4] = {"RING", "AUTO", "VOICE", "ERROR"};
const char* const str_on_or_off[3] = {"OFF", "ON", "ERR"};
const char str_class_of_service[7] = {'A', 'B', 'C', 'D', 'E', 'F', 'X'};
const char str_ring_freq[5] = {'1', '2', '3', '4', 'X'};
const char* const str_barge_in_type[4] = {"NO BARGE-IN", "WITH TONE", "WITHOUT TONE", "ERROR"};
const char* const str_alarm_no[4] = {"A1", "A2", "A3", "X"};
const char* const str_day_or_daily[2] = {"DAY", "DAILY"};
const char* const str_ring_mode[5] = {"SEQUENTIAL", "DISTRIBUTE", "CONDITION", "UNCONDITION",
                                      "ERROR"};
const char* const str_group_type[3] = {"NORMAL GROUP", "VMAA GROUP", "ERROR"};
const char* const str_slt_type[2] = {"PULSE", "DTMF"};
const char* const str_data_line[2] = {"DATA", "VOICE"};
const char* const str_co_or_pbx[2] = {"C.O", "PBX"};
const char* const str_trk_type[2] = {"PULSE", "DTMF"};
const char* const str_trk_mode[4] = {"DISTRIBUTE", "High to Low", "Low to High", "ERROR"};
const char* const str_disa_mode[5] = {"NO DISA LINE", "DISA IN NIGHT MODE", "DISA IN DAY MODE",
                                      "DISA BOTH NOGHT AND DAY", "ERROR"};
const char* const str_tone_or_ring[7] = {"DIAL TONE",  "RING BACK TONE", "BUSY TONE",
                                         "TRSF TONE",  "ERROR TONE",     "CO LINE RING",
                                         "STATION RING"};
const char str_wild[3] = {'X', 'Y', 'Z'};
const char* const str_toll[3] = {"BYPASS TOLL RESTRICTION", "FLLOW TOLL RESTRICTION", "ERROR"};

// Feature codes 96 to 162, then "X".
const char* const str_feature[68] = {
    "DPC", "GPC", "GPS", "CBK", "LRD", "SRD", "ARD", "EXC",  // 96
    "PAG", "ABO", "VMS", "DOR", "OVR", "MTM", "OFR", "FLS",  // 104
    "NCL", "FDE", "XFR", "TMR", "LSN", "ALM", "NIT", "RLS",  // 112
    "ACC", "IOG", "DND", "OHV", "FDA", "FDB", "FDN", "EMS",  // 120
    "GMS", "RCD", "RCV", "VCT", "OUT", "AMD", "SNS", "PGL",  // 128
    "HLD", "MSG", "CNF", "SPK", "MUT", "VUP", "VDN", "MSL",  // 136
    "MSC", "MSA", "MSV", "ING", "FWC", "FWA", "FWB", "FWN",  // 144
    "DNS", "SDI", "HRT", "OPR", "COS", "PWD", "FAT", "HED",  // 152
    "UPC", "PSE", "ATH",                                     // 160
    "X",
};

const char* const str_baud_rate[7] = {"9600", "4800", "2400", "1200", "600", "300", "ERR"};
const char* const str_parity_data[5] = {"7 NONE", "7 EVEN", "7 ODD", "8 NONE", "ERROR"};
const char* const str_com[4] = {"COM1", "COM2", "NONE", "ERR"};
const char* const str_yes_or_no[3] = {"NO", "YES", "ERR"};
const char char_yes_or_no[3] = {'N', 'Y', 'X'};
const char* const str_type[2] = {"NORMAL", "VMAA"};
const char* const str_day[4] = {"WEEK", "SAT", "SUN", "X"};
const char str_alphabet[6] = {'A', 'B', 'C', 'D', 'E', 'X'};
