// System-wide tables of BACKUP0: customer MMCs, timers and counters, tone
// cadences, passcodes, vacant messages, PBX and override codes, night times,
// wild characters and the VM/AA options.
#include <iterator>

#include "report/ramtbl1.h"
#include "sample_parts.h"
#include "system_codes.h"

namespace {

constexpr signed char NONE = static_cast<signed char>(0xFF);

// The MMCs a customer may run on this system.
constexpr int CUSTOMER_MMCS[] = {0, 10, 11, 12, 14, 15, 17, 21, 22, 23, 25, 26, 27, 56, 57, 67};

const char* const VACANT_MESSAGES[10] = {
    "IN A MEETING", "OUT TO LUNCH",     "ON VACATION",      "AT HOME",       "OUT OF OFFICE",
    "CALL ME LATER", "BACK SOON",       "IN CONFERENCE",    "GONE FOR THE DAY", "ON BUSINESS TRIP",
};

void fill_timers(sample_random& r) {
    // MMC50, in seconds unless stated.
    ALMRING_INT_TM = 30;
    ARNGTM = 30;
    ARINTM = static_cast<signed char>(r.pick({30, 45, 60}));
    ARD_RLS_TM = 30;
    CRCLTM = 10;
    COCOTM = 10;          // minutes
    DORLTM = 30;          // 100 ms steps
    DRDTTM = 30;
    FDGTTM = 10;
    SLT_HOFF_TM = 25;     // 20 ms steps
    IDGTTM = 10;
    MMCLTM = 60;
    ORINTM = 15;
    PAGETM = static_cast<signed char>(r.pick({20, 30, 60}));
    RECL_DISC_TM = 5;     // minutes
    RECL_RING_TM = 30;
    RECL_WAIT_TM = 30;
    HRCLTM = static_cast<signed char>(r.pick({30, 60, 90}));
    TRCLTM = 30;
    FLSH_MIN_TM = 5;      // 20 ms steps
    FLSH_MAX_TM = 40;
    SMDR_PULS_TM = 15;
    SMDR_DTMF_TM = 10;
    // MMC53: tenths of a second for the one-digit rows, else 100 ms steps.
    CLEARING_TM = 20;
    DISCTM = 5;
    FDGT_DLY_TM = 10;
    PFLSTM = static_cast<signed char>(r.pick({6, 8, 10}));
    DTMF_ON_TM = 1;
    DTMF_OFF_TM = 1;
    NWCLTM = 10;
    NO_RING_TM = 60;
    PAUSTM = 30;
    RDTCTM = 3;
    // Counters and the pulse ratio.
    ALM_COUNT = 3;
    ARDATM = 5;
    CAMP_TONE_COUNT = 5;
    PMAKTM = 33;
    PBRKTM = 67;
    // Timers and options that no MMC of the report shows.
    ATTNTM = 30;
    FEXTTM = 10;
    OVTNTM = 3;
    CALRTM = 30;
    WINKTM = 2;
    HLDWTM = 30;
    DTMFON = 1;
    // One choice for the whole system.
    GSELTP = static_cast<signed char>(r.below(3));
    OVRTYP = static_cast<signed char>(r.below(3));
    SATFRE = static_cast<signed char>(r.below(2));
}

// In 50 ms steps: on, off, on, off; FFh first: a continuous tone.
void fill_cadences() {
    const signed char cadences[7][4] = {
        {NONE, 0, 0, 0},   // dial tone
        {20, 40, 20, 40},  // ring-back tone
        {10, 10, 10, 10},  // busy tone
        {5, 5, 5, 5},      // transfer tone
        {5, 5, 5, 30},     // error tone
        {20, 40, 20, 40},  // CO line ring
        {8, 4, 8, 40},     // station ring
    };
    for (int i = 0; i < 7; ++i) {
        for (int k = 0; k < 4; ++k) TONRAM[i][k] = RNGRAM[i][k] = cadences[i][k];
    }
    INTR_DIAL_TONE[0] = 2;
    INTR_DIAL_TONE[1] = 2;
    INTR_DIAL_TONE[2] = 2;
    INTR_DIAL_TONE[3] = 2;
}

void fill_codes(sample_random& r) {
    put_digit_codes(TECHPS, 4, r.digits(4));
    put_digit_codes(CSTMPS, 4, r.digits(4));
    for (int i = 0; i < 10; ++i) put_name(AVNTMS[i], 16, VACANT_MESSAGES[i]);
    // The neighbouring PBX is reached with 0; its outside lines with 9 or 81.
    const char* const pbx_codes[5] = {"0", "9", "81", nullptr, nullptr};
    for (int i = 0; i < 5; ++i) {
        if (pbx_codes[i]) put_digit_codes(PBXCOD[i], 4, pbx_codes[i]);
        else for (auto& d : PBXCOD[i]) d = NONE;
    }
    const char* const override_codes[5] = {"911", "112", "18005550199", nullptr, nullptr};
    for (int i = 0; i < 5; ++i) put_digit_codes(EXCEPT_TB[i], 11, override_codes[i] ? override_codes[i] : "");
    // X stands for 2-9, Y for 0 and 1, Z for 1-9.
    for (int d = 0; d < 12; ++d) {
        WILD_CHAR_TB[0][d] = d >= 2 && d <= 9;
        WILD_CHAR_TB[1][d] = d <= 1;
        WILD_CHAR_TB[2][d] = d >= 1 && d <= 9;
    }
}

void fill_night_times(sample_random& r) {
    // Night from its start to its end: weekdays from the evening and over
    // lunch, Saturday from the early afternoon, Sunday but for the morning.
    const int times[6][4] = {
        {18, r.pick({0, 30}), 8, 30}, {12, 0, 13, 0},   // week 1, week 2
        {13, 0, 9, 0},                {12, 0, 12, 30},  // Saturday 1, 2
        {12, 0, 10, 0},               {12, 0, 10, 0},   // Sunday 1, 2
    };
    for (int i = 0; i < 6; ++i) {
        AUTO_NIGHT_TB[i].NIGHT_START_HOUR = bcd(times[i][0]);
        AUTO_NIGHT_TB[i].NIGHT_START_MIN = bcd(times[i][1]);
        AUTO_NIGHT_TB[i].NIGHT_END_HOUR = bcd(times[i][2]);
        AUTO_NIGHT_TB[i].NIGHT_END_MIN = bcd(times[i][3]);
    }
}

void fill_voice_mail(sample_random& r) {
    VMAATB.VMFGBF = static_cast<signed char>(r.below(16));
    for (auto& option : VMAATB.VMOPTN) put_digit_codes(option, 2, r.digits(2));
}

}  // namespace

void fill_system(sample_random& r) {
    for (int n : CUSTOMER_MMCS) CSTMMC[n] = 1;
    CALL_COST = static_cast<std::uint16_t>(r.pick({10, 15, 20, 25}));
    fill_timers(r);
    fill_cadences();
    fill_codes(r);
    fill_night_times(r);
    fill_voice_mail(r);
}
