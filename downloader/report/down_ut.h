// Report line routines, page handling, field converters and text tables.
#pragma once

#include <cstddef>

// Output modes of the formatters and line routines.
inline constexpr short TO_SCREEN = 1;
inline constexpr short TO_FILE = 2;
inline constexpr short TO_PRINTER = 3;

inline constexpr int LINE_SIZE = 80;  // a report line buffer; columns 0 to 78 are written

// Line routines.
void print_data(char* buffer, short flag);
void print_head(short var, char* buffer, const char* str, short flag);
void print_line(short start, short end, short flag, short wich);
void scr_scroll(short file_or_scr);
void chk_formfeed(short prn_line);
void title_formfeed();
void scr_initial();

// Formatter table, indexed by MMC number.
using mmc_formatter = short (*)(short file_or_scr);
inline constexpr int MMC_COUNT = 91;
extern const mmc_formatter MMC_FUNC[MMC_COUNT];
short nop1(short flag);

// The telephone system's character set.
extern const char ASCVTB[48];
// The character of digit value d, ASCVTB[32 + d]; a blank where ASCVTB has none.
char digit_char(int d);
// The character of a name code, the stored byte signed or not: 0xD1 to 0xFE
// show ASCVTB[code - 0xD0], any other byte a blank.
char name_char(int code);

// Converters: each writes a fixed number of characters at `buf`, no terminator.
void mvtlno(short port, char* buf);   // directory number of a port code, 3
void mvfeno(short port, char* buf);   // directory number of a feature code, 3
void mvname(short port, char* buf);   // the port's name, 12
void nibble2byte(short var, char* str);
void char2str_5_div_10(short var, char* str);
void char2str_5_100(short var, char* str);
void char2str_4_20(short var, char* str);
void char2str_4_50(short var, char* str);
void char2str_4_100(short var, char* str);
void char2str_4(short var, char* str);
void char2str_4_code(short var, char* str);
void char2str_3(short var, char* str);
void char2str_2(short var, char* str);
void hexa2str_2(short var, char* str);

// Text tables; a value outside a table prints its last entry (table_entry).
extern const char* const str_stn_lock[3];
extern const char* const str_ans_mode[4];
extern const char* const str_on_or_off[3];
extern const char str_class_of_service[7];
extern const char str_ring_freq[5];
extern const char* const str_barge_in_type[4];
extern const char* const str_alarm_no[4];
extern const char* const str_day_or_daily[2];
extern const char* const str_ring_mode[5];
extern const char* const str_group_type[3];
extern const char* const str_slt_type[2];
extern const char* const str_data_line[2];
extern const char* const str_co_or_pbx[2];
extern const char* const str_trk_type[2];
extern const char* const str_trk_mode[4];
extern const char* const str_disa_mode[5];
extern const char* const str_tone_or_ring[7];
extern const char str_wild[3];
extern const char* const str_toll[3];
extern const char* const str_feature[68];
extern const char* const str_baud_rate[7];
extern const char* const str_parity_data[5];
extern const char* const str_com[4];
extern const char* const str_yes_or_no[3];
extern const char char_yes_or_no[3];
extern const char* const str_type[2];
extern const char* const str_day[4];
extern const char str_alphabet[6];

template <typename T, std::size_t N>
const T& table_entry(const T (&table)[N], int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[index] : table[N - 1];
}
