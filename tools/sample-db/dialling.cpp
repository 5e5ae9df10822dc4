// BACKUP1: the toll deny and allow tables, the station and system speed
// dials and the authorization codes.
#include <string>

#include "office_plan.h"
#include "report/ramtbl2.h"
#include "sample_parts.h"
#include "system_codes.h"

namespace {

// The tables hold signed char, so FFh is stored as -1; it stands for an unused digit, link, route
// or class below.
constexpr signed char NONE = static_cast<signed char>(0xFF);
// TOLL_ROWS is also the row of TBAPTR that holds the list heads, right behind the links of rows 0
// to 249.
constexpr int TOLL_ROWS = 250, CLASSES = 4;  // lists of classes B, C, D, E
constexpr int WILD_X = 12;

struct toll_row {
    const char* digits;  // 'X' the wild character X
    bool classes[CLASSES];
};

const toll_row DENIED[] = {
    {"011", {true, true, true, false}},
    {"1900", {true, true, false, false}},
    {"1976", {true, true, false, false}},
    {"00", {true, true, true, false}},
    {"0X", {true, false, false, false}},
};
const toll_row ALLOWED[] = {
    {"911", {true, true, true, true}},
    {"1800", {true, true, true, false}},
    {"1888", {true, true, false, false}},
    {"1877", {true, true, false, false}},
    {"411", {true, false, false, false}},
};

// Threads one linked list per class through the shared rows, so a code denied or allowed for
// several classes is stored once. N comes from the array, so a row added to DENIED or ALLOWED is
// picked up without a count to change.
template <std::size_t N>
void fill_toll_table(dnalentry& table, const toll_row (&rows)[N]) {
    for (auto& row : table.DNALTB) {
        for (auto& code : row) code = NONE;
    }
    // Clearing all links first is what ends the lists: the last row of a class keeps FFh as its
    // link, and a class without rows keeps FFh as its head. The loop below fills pair[1]; pair[0]
    // stays FFh.
    for (auto& link : table.TBAPTR) {
        for (auto& pair : link) pair[0] = pair[1] = NONE;
    }
    int last[CLASSES] = {TOLL_ROWS, TOLL_ROWS, TOLL_ROWS, TOLL_ROWS};  // the list heads
    for (std::size_t r = 0; r < N; ++r) {
        const std::string digits = rows[r].digits;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // Digits are stored as values, not characters, and the rest of the row stays FFh: "0X"
            // becomes 0, 12, FFh and so on.
            table.DNALTB[r][i] = static_cast<signed char>(digits[i] == 'X' ? WILD_X : digits[i] - '0');
        }
        // Appends row r to each list it belongs to by linking it from that list's last row. For
        // the third class of DENIED, rows 0 and 3, this sets TBAPTR[250][2][1] = 0 and
        // TBAPTR[0][2][1] = 3, and TBAPTR[3][2][1] stays FFh.
        for (int c = 0; c < CLASSES; ++c) {
            if (!rows[r].classes[c]) continue;
            table.TBAPTR[last[c]][c][1] = static_cast<signed char>(r);
            last[c] = static_cast<int>(r);
        }
    }
}

// A telephone number of the town, or a long-distance one.
std::string phone_number(sample_random& r) {
    if (r.chance(30)) return "1" + std::to_string(r.between(200, 989)) + "555" + r.digits(4);
    return std::to_string(r.between(2, 9)) + r.digits(2) + r.digits(4);
}

void clear_speed_dial(spdentry& entry) {
    entry.SPDPRT = NONE;
    entry.NOSPNM = 0;
    for (auto& b : entry.SPNUMB) b = NONE;
}

// Some numbers go out on the local lines, the others on any free line.
void set_speed_dial(spdentry& entry, const std::string& number, int route) {
    entry.SPDPRT = static_cast<signed char>(route);
    entry.NOSPNM = static_cast<signed char>(put_bcd_digits(entry.SPNUMB, 15, number));
}

// Every entry is cleared first, as only a few are set. Two draws for a station can hit the same
// slot; the later number then replaces the earlier, so a station ends with at most three.
void fill_speed_dials(sample_random& r) {
    for (auto& row : STN_SPDTBL) {
        for (auto& entry : row) clear_speed_dial(entry);
    }
    for (int s = 0; s < office().stations(); ++s) {
        if (office().is_voice_mail(s)) continue;
        const int used = r.below(4);
        for (int k = 0; k < used; ++k) {
            spdentry& entry = STN_SPDTBL[s][r.below(20)];
            set_speed_dial(entry, phone_number(r), r.chance(50) ? trunk_group(LOCAL_LINES) : 0xFF);
        }
    }
    for (auto& entry : SYS_SPDTBL) clear_speed_dial(entry);
    const int listed = r.between(8, 14);
    for (int i = 0; i < listed; ++i) {
        // The PBX test comes first, so entry 9 goes to the PBX lines although 9 is also a multiple
        // of 3. Entries 0, 3 and 6 take any free line, 1, 2 and 5 the local lines.
        const int route = i % 5 == 4 ? trunk_group(PBX_LINES) : i % 3 == 0 ? 0xFF : trunk_group(LOCAL_LINES);
        set_speed_dial(SYS_SPDTBL[i], phone_number(r), route);
    }
    // The last entry lies well past the at most 14 listed ones, so the emergency number never
    // replaces one of them.
    set_speed_dial(SYS_SPDTBL[79], "911", trunk_group(LOCAL_LINES));
}

void fill_authorization_codes(sample_random& r) {
    const int set = r.between(4, 10);
    for (int i = 0; i < 50; ++i) {
        f_auth_tb& code = F_AUTH_TB[i];
        if (i < set) {
            put_digit_codes(code.F_AUTH_CODE, 4, r.digits(r.chance(80) ? 4 : 3));
            code.F_AUTH_COS = static_cast<signed char>(r.below(5));
        } else {
            put_digit_codes(code.F_AUTH_CODE, 4, "");
            code.F_AUTH_COS = NONE;
        }
    }
}

}  // namespace

// Both fills that take r draw from the same sequence, so swapping them changes the database a
// given seed produces; the toll tables draw nothing.
void fill_dialling(sample_random& r) {
    fill_toll_table(DENYTB, DENIED);
    fill_toll_table(ALLWTB, ALLOWED);
    fill_speed_dials(r);
    fill_authorization_codes(r);
}
