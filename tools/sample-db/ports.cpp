// Port records, the numbering plan, the groups and the door phones.
#include <string>
#include <vector>

#include "office_plan.h"
#include "report/ramtbl1.h"
#include "sample_parts.h"
#include "system_codes.h"

namespace {

constexpr signed char NONE = static_cast<signed char>(0xFF);

// fill_stations shuffles a copy and gives entry p - 1 to keyset p, so there must be at least as
// many names as keysets besides the operator's, 17 in the larger office.
const char* const PEOPLE[] = {
    "ANNA WEBER",  "BEN CARTER",  "CLARA HOLM",  "DAVID PARK",  "EMMA ROSSI",  "FELIX BAUER", "GRACE LIN",
    "HENRY SHAW",  "IRIS NOVAK",  "JACK MORAN",  "KAREN DIAZ",  "LEO BRANDT",  "MAYA SINGH",  "NOAH GRANT",
    "OLGA PETROV", "PAUL DUVAL",  "RITA COSTA",  "SAM OKAFOR",  "TINA WOLFE",  "UMA RAO",     "VICTOR HALE",
    "WENDY CHO",   "YURI TANAKA", "ZOE MARSH",   "ALEX KING",   "BELLA CRUZ",  "CARL JENSEN", "DORA FISCH",
    "ERIK LUND",   "FIONA REED",  "GINA MOORE",  "HUGO LEMAN",
};
// One name for each single-line station that is not a voice-mail port: four in the larger office,
// one in the smaller. The order matters, as fill_stations finds the lobby and the warehouse by
// position.
const char* const SINGLE_LINE_NAMES[] = {"LOBBY", "FAX", "WAREHOUSE", "KITCHEN"};

// The operator has a 32-key keyset; the others are of the types the office bought.
constexpr int OPERATOR_KIND = 3;
// Types 0 and 1 are listed twice to be drawn more often than the others.
const int KEYSET_KINDS[] = {0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8};

constexpr int STATION_KIND = 9, MODULE_KIND = 11, TRUNK_KIND = 0x10, FREE_KIND = 0xFF;

// Holds for 0 to 99; 7 gives "07".
std::string two_digits(int n) { return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

// Codes that get no number below keep NO_DIRECTORY_NUMBER. Ports count from 201 by port number,
// trunks from 701 by their place among the trunks: with 48 ports, port 0 is 201, port 36 is 701
// and port 47 is 712.
void number_ports() {
    const office_plan& o = office();
    for (auto& number : DIALTB) number = NO_DIRECTORY_NUMBER;
    for (int p = 0; p < PORT_COUNT; ++p) {
        DIALTB[p] = directory_number(std::to_string(o.is_trunk(p) ? 701 + p - o.first_trunk : 201 + p));
    }
    DIALTB[trunk_group(0)] = directory_number("9");
    // Group 1 gets 80 and group 10 gets 89; group 0 has the single digit 9 from the line before.
    for (int g = 1; g <= 10; ++g) DIALTB[trunk_group(g)] = directory_number("8" + std::to_string(g - 1));
    for (int g = 0; g < 20; ++g) DIALTB[station_group(g)] = directory_number(std::to_string(500 + g));
    for (int c = FIRST_FEATURE_CODE; c <= LAST_FEATURE_CODE; ++c) {
        DIALTB[c] = directory_number(std::to_string(600 + c - FIRST_FEATURE_CODE));
    }
}

// A keyset other than `p`, to forward calls to.
int colleague_of(int p, sample_random& r) {
    // Draws again until the keyset differs from p, so it ends only because an office has more than
    // one keyset. A single-line station is no keyset and takes the first draw.
    for (;;) {
        const int q = r.below(office().keysets);
        if (q != p) return q;
    }
}

// Every station gets its alarms cleared; only keysets may then get one in the morning (hours 6 to
// 9) and one in the afternoon (12 to 17), hour first, minutes second.
void fill_alarms(bslcbk& s, bool keyset, sample_random& r) {
    for (almentry& alarm : s.ALRMTB) {
        alarm.ALMCBF = 0;
        alarm.ALMCNT = 0;
        alarm.ALMTIM[0] = alarm.ALMTIM[1] = NONE;
    }
    if (!keyset) return;
    const int minutes[] = {0, 15, 30, 45};
    if (r.chance(40)) {
        s.ALRMTB[0].ALMCBF = r.chance(50) ? 0x10 : 0;
        s.ALRMTB[0].ALMTIM[0] = bcd(r.between(6, 9));
        s.ALRMTB[0].ALMTIM[1] = bcd(r.pick(minutes));
    }
    if (r.chance(15)) {
        s.ALRMTB[1].ALMTIM[0] = bcd(r.between(12, 17));
        s.ALRMTB[1].ALMTIM[1] = bcd(r.pick(minutes));
    }
}

void fill_forwarding(int p, bslcbk& s, sample_random& r) {
    const int times[] = {10, 15, 20, 30};
    s.FWRDID = 0;
    for (auto& to : s.FWDPRT) to = NONE;
    s.FWDTIM = static_cast<signed char>(r.pick(times));
    // Voice-mail ports forward nothing: the cases below send calls to their group, and forwarding
    // from there would pass them on again. The time above is set for them all the same.
    if (office().is_voice_mail(p)) return;
    switch (r.below(4)) {
    case 1:  // everything to a colleague
        s.FWRDID = 0x01;
        s.FWDPRT[0] = static_cast<signed char>(colleague_of(p, r));
        break;
    case 2:  // busy to voice mail
        s.FWRDID = 0x10;
        s.FWDPRT[1] = static_cast<signed char>(station_group(VOICE_MAIL_GROUP));
        break;
    // Has the same FWRDID as the case before; the two differ in FWDPRT[2], which stays FFh there.
    case 3:  // busy and no answer to voice mail
        s.FWRDID = 0x10;
        s.FWDPRT[1] = s.FWDPRT[2] = static_cast<signed char>(station_group(VOICE_MAIL_GROUP));
        break;
    default: break;
    }
}

// Sets a station's record from the draws of r, then overrides part of it for the operator. Many
// draws stand behind a test of the port's kind and are skipped when it fails, so adding, removing
// or moving one changes everything generated after it for the same seed.
void fill_station(int p, const std::string& name, sample_random& r) {
    const office_plan& o = office();
    bptentry& port = BPORTB[p];
    bslcbk& s = port.BSLCBK;
    const bool keyset = o.is_keyset(p);
    port.KINDPT = static_cast<signed char>(p == OPERATOR ? OPERATOR_KIND : keyset ? r.pick(KEYSET_KINDS) : STATION_KIND);
    put_name(port.USRNAM, 12, name);
    // The night class is drawn from the day class up, so it is never the lower number. Day goes
    // into the high four bits, night into the low four: 2 and 4 give 24h.
    const int day = r.between(0, 3), night = r.between(day, 5);
    port.TCLASS = static_cast<signed char>(day << 4 | night);
    port.EXCUPT[0] = port.EXCUPT[1] = NONE;

    int fbf = r.below(4);                         // barge-in classes
    if (keyset && r.chance(80)) fbf |= 0x0200;    // page use
    if (keyset && r.chance(80)) fbf |= 0x0400;    // page receive
    if (r.chance(30)) fbf |= 0x0800;              // auto timer
    if (r.chance(10)) fbf |= 0x1000;              // do not disturb
    int bf0 = 0;
    if (keyset && r.chance(50)) bf0 |= 0x0001;    // auto hold
    // Keysets get this bit without a draw; single-line stations get it by chance.
    if (keyset || r.chance(80)) bf0 |= 0x0040;    // DTMF dialling
    if (keyset && r.chance(70)) bf0 |= 0x0080;    // hot keypad
    if (keyset && r.chance(80)) bf0 |= 0x0100;    // key tone
    if (keyset && r.chance(20)) bf0 |= 0x2000;    // headset
    int bf1 = 0;
    if (keyset && r.chance(30)) bf1 |= 0x0001;    // background music
    // Must match the chains fill_groups builds: teams 0 and 1 are the hunt groups and the
    // voice-mail ports form the third.
    if (team_of(p) == 0 || team_of(p) == 1 || o.is_voice_mail(p)) bf1 |= 0x0002;  // in a hunt group
    if (keyset && r.chance(80)) bf1 |= 0x0004;    // microphone
    if (!o.is_voice_mail(p) && r.chance(70)) bf1 |= 0x0008;  // SMDR
    if (o.is_voice_mail(p)) bf1 |= 0x0010;
    // Ports 0 and 1 are the ones fill_door_phones enters in DOOR_DRTB.
    if (p <= 1) bf1 |= 0x0020;                    // door phones ring here
    s.PGROUP = static_cast<signed char>(keyset ? r.between(0, 3) : 0);
    // Keyset p uses key table p; fill_modules takes the tables right after the keysets', and
    // fill_keys finds each table through this number.
    s.KPTBNO = keyset ? static_cast<signed char>(p) : NONE;
    s.DSBXPT = NONE;
    s.HOTLIN = NONE;
    s.HOTSID = 0;
    s.HOTTIM = 0;
    s.ANSMOD = static_cast<signed char>(keyset ? r.below(3) : 0);
    fill_forwarding(p, s, r);
    put_digit_codes(s.PTPASS, 4, r.digits(4));
    fill_alarms(s, keyset, r);
    s.RPITCH = static_cast<signed char>(r.below(4));
    s.LOCKBF = r.chance(10) ? 1 : 0;

    // Comes after the draws, so the operator uses up its share of the sequence, and before the
    // flags are stored, so that the new fbf and bf0 take effect. Fields not set here, such as
    // forwarding, password and alarms, stay as drawn.
    if (p == OPERATOR) {  // the same in every sample
        port.TCLASS = 0x00;
        fbf = 0x0603;
        bf0 = 0x0001 | 0x0040 | 0x0080 | 0x0100 | 0x2000;
        s.PGROUP = 1;
        s.ANSMOD = 0;
        s.RPITCH = 0;
        s.LOCKBF = 0;
    }
    s.BSPFBF = static_cast<std::uint16_t>(fbf);
    s.BSPBF0 = static_cast<std::uint16_t>(bf0);
    s.BSPBF1 = static_cast<std::uint16_t>(bf1);
}

void fill_stations(sample_random& r) {
    const office_plan& o = office();
    std::vector<std::string> people(std::begin(PEOPLE), std::end(PEOPLE));
    // Shuffling rather than drawing a name per keyset keeps two keysets from getting the same
    // person.
    r.shuffle(people);
    for (int p = 0; p < o.stations(); ++p) {
        std::string name;
        if (p == OPERATOR) name = "OPERATOR";
        else if (o.is_keyset(p)) name = people[p - 1];
        else if (o.is_voice_mail(p)) name = "VOICE MAIL " + std::to_string(p - o.first_voice_mail() + 1);
        else name = SINGLE_LINE_NAMES[p - o.keysets];
        fill_station(p, name, r);
    }
    // The lobby phone calls the operator at once, the warehouse phone after 5 seconds.
    const int lobby = o.keysets, warehouse = o.keysets + 2;
    // Must follow the loop above, since fill_station resets HOTLIN and HOTTIM. The lobby's HOTTIM
    // stays 0, hence at once.
    BPORTB[lobby].BSLCBK.HOTLIN = OPERATOR;
    // The smaller office has one single-line station besides voice mail: its lobby is port 6 and
    // port 8 would already be the module, so the warehouse is skipped.
    if (warehouse < o.first_voice_mail()) {
        BPORTB[warehouse].BSLCBK.HOTLIN = OPERATOR;
        BPORTB[warehouse].BSLCBK.HOTTIM = 5;
    }
    // A secretary between two bosses, one a team.
    for (int p = 2; p + 1 < o.keysets; p += team_size()) {
        // The loop's bound keeps the right-hand boss, p + 1, a keyset. With 18 keysets the
        // secretaries are 2, 8 and 14, with bosses 1 and 3, 7 and 9, 13 and 15.
        BPORTB[p].BPTFLG = 0x0002;
        BPORTB[p].EXCUPT[0] = static_cast<signed char>(p - 1);
        BPORTB[p].EXCUPT[1] = static_cast<signed char>(p + 1);
    }
}

// Links keyset m and its module both ways in effect: the module gets its own key table behind the
// keysets' (18 and 19 in the larger office), and the keyset's DSBXPT names the module's port. Has
// to run after fill_stations, which sets DSBXPT to FFh.
void fill_modules() {
    const office_plan& o = office();
    for (int m = 0; m < o.modules; ++m) {
        const int p = o.first_module() + m;
        BPORTB[p].KINDPT = MODULE_KIND;
        put_name(BPORTB[p].USRNAM, 12, "DSS " + std::to_string(m + 1));
        BPORTB[p].EXCUPT[0] = BPORTB[p].EXCUPT[1] = NONE;
        bslcbk& s = BPORTB[p].BSLCBK;
        s.KPTBNO = static_cast<signed char>(o.keysets + m);
        s.DSBXPT = s.HOTLIN = NONE;
        BPORTB[m].BSLCBK.DSBXPT = static_cast<signed char>(p);
    }
}

// The group follows from the port number alone, through trunk_group_of, as in fill_groups; it
// decides the name, the ringing targets and who may answer.
void fill_trunks(sample_random& r) {
    const office_plan& o = office();
    for (int p = o.first_trunk; p < PORT_COUNT; ++p) {
        bptentry& port = BPORTB[p];
        btrkbk& t = port.BTRKBK;
        port.KINDPT = TRUNK_KIND;
        port.EXCUPT[0] = port.EXCUPT[1] = NONE;
        const int group = trunk_group_of(p);
        int flags = r.chance(85) ? 0x0004 : 0;   // DTMF, else pulse
        if (group == PBX_LINES) flags |= 0x0010;
        if (r.chance(15)) flags |= 0x0001;       // toll free
        if (r.chance(20)) flags |= 0x0002;       // forward
        if (r.chance(25)) flags |= 0x0008;       // voice message
        t.BTPFBF = static_cast<std::uint16_t>(flags);
        t.DISA_LINE = 0;
        switch (group) {
        case LOCAL_LINES:
            put_name(port.USRNAM, 12, "LINE " + two_digits(p - o.first_trunk + 1));
            t.DRNGTB = static_cast<signed char>(r.chance(50) ? OPERATOR : station_group(SALES_GROUP));
            t.NRNGTB = static_cast<signed char>(station_group(VOICE_MAIL_GROUP));
            if (r.chance(20)) t.DISA_LINE = 1;
            break;
        case PBX_LINES:
            // The PBX lines are the two ports before the last: with 48 ports, 45 becomes "PBX 1"
            // and 46 "PBX 2".
            put_name(port.USRNAM, 12, "PBX " + std::to_string(p - (PORT_COUNT - 3) + 1));
            t.DRNGTB = t.NRNGTB = OPERATOR;
            break;
        // The DISA line, the one group left.
        default:
            put_name(port.USRNAM, 12, "DISA LINE");
            t.DRNGTB = OPERATOR;
            t.NRNGTB = static_cast<signed char>(station_group(VOICE_MAIL_GROUP));
            t.DISA_LINE = 3;
            break;
        }
        // Every station may dial out and the keysets answer, but not on the
        // PBX lines; the lobby dials nothing.
        for (int s = 0; s < o.stations(); ++s) {
            // Port number o.keysets is the lobby. The bit of station s is set in the trunk's
            // record, so the trunk lists its callers, not the station its trunks.
            if (s != o.keysets) set_port_bit(port.DACCTB, s);
            if (o.is_keyset(s) && (group != PBX_LINES || s == OPERATOR)) set_port_bit(t.AACCTB, s);
        }
    }
}

// Covers the gap between the last module and the first trunk, ports 26 to 35 or port 9 alone.
void fill_free_ports() {
    const office_plan& o = office();
    for (int p = o.first_module() + o.modules; p < o.first_trunk; ++p) {
        BPORTB[p].KINDPT = static_cast<signed char>(FREE_KIND);
        put_name(BPORTB[p].USRNAM, 12, "");
        BPORTB[p].EXCUPT[0] = BPORTB[p].EXCUPT[1] = NONE;
        BPORTB[p].BSLCBK.KPTBNO = BPORTB[p].BSLCBK.DSBXPT = BPORTB[p].BSLCBK.HOTLIN = NONE;
    }
}

// Who may call whom: everyone everyone, but the lobby only the operator.
void fill_intercom_access() {
    // As with the trunks, the record of the called port t holds a bit for each caller s. All bits
    // are set first, then the lobby's is cleared everywhere except in the operator's record.
    const office_plan& o = office();
    const int lobby = o.keysets;
    for (int t = 0; t < o.stations(); ++t) {
        for (int s = 0; s < o.stations(); ++s) set_port_bit(BPORTB[t].DACCTB, s);
        if (t != OPERATOR) clear_port_bit(BPORTB[t].DACCTB, lobby);
    }
}

// Links `members` into a chain of `next`; returns its head, FFh when empty.
signed char chain(const std::vector<int>& members, signed char* next) {
    // Members 1, 2, 3 give next[1] = 2, next[2] = 3, next[3] = FFh and the head 1. Only the
    // members' own slots are written, so several chains can share one array as long as no port is
    // in two of them.
    for (std::size_t i = 0; i < members.size(); ++i) {
        next[members[i]] = i + 1 < members.size() ? static_cast<signed char>(members[i + 1]) : NONE;
    }
    return members.empty() ? NONE : static_cast<signed char>(members.front());
}

// Lists the keysets of team t in port order; the operator belongs to team -1 and so is in none.
std::vector<int> team(int t) {
    std::vector<int> members;
    for (int p = 0; p < office().keysets; ++p) {
        if (team_of(p) == t) members.push_back(p);
    }
    return members;
}

// Builds pickup, hunt and trunk groups as chains, each kind with its own link array. A team can
// thus be a pickup group in PICKTB and a hunt group in HTGPTB at once, while the three hunt groups
// share HTGPTB because their members don't overlap.
void fill_groups(sample_random& r) {
    const office_plan& o = office();
    for (auto& link : HTGPTB) link = NONE;
    for (auto& link : PICKTB) link = NONE;
    for (auto& link : TGRPTB) link = NONE;

    for (auto& head : PICKHD) head = NONE;
    for (int t = 0; t < TEAMS; ++t) PICKHD[t] = chain(team(t), PICKTB);

    const int overflow_times[] = {15, 20, 30, 45};
    // Gives all 20 groups defaults and an empty chain; the three in use are filled in afterwards,
    // so this has to come first.
    for (int g = 0; g < 20; ++g) {
        bhtentry& group = BHGPTB[g];
        group.HTRGTP = 0;
        group.HTNXDS = OPERATOR;
        group.HTHEAD = NONE;
        group.HTOVFL = 30;
        group.HT_GR_TRCL_TM = 30;
    }
    std::vector<int> voice_mail;
    for (int p = o.first_voice_mail(); p < o.stations(); ++p) voice_mail.push_back(p);
    BHGPTB[SALES_GROUP].HTHEAD = chain(team(0), HTGPTB);
    BHGPTB[SERVICE_GROUP].HTHEAD = chain(team(1), HTGPTB);
    BHGPTB[VOICE_MAIL_GROUP].HTHEAD = chain(voice_mail, HTGPTB);
    // The two hunt groups differ in where calls go next: sales to the operator, service to the
    // voice-mail group. The voice-mail group itself keeps the default, the operator.
    for (int g : {SALES_GROUP, SERVICE_GROUP}) {
        BHGPTB[g].HTRGTP = static_cast<signed char>(r.below(4));
        BHGPTB[g].HTOVFL = static_cast<signed char>(r.pick(overflow_times));
        BHGPTB[g].HTNXDS = static_cast<signed char>(g == SALES_GROUP ? OPERATOR : station_group(VOICE_MAIL_GROUP));
    }
    BHGPTB[VOICE_MAIL_GROUP].HTRGTP = 0x11;  // a VM/AA group that distributes its calls
    BHGPTB[VOICE_MAIL_GROUP].HT_GR_TRCL_TM = 20;

    for (auto& head : TGRPHD) head = NONE;
    // Uses the same rule as fill_trunks, so the chains hold the ports named and set up for each
    // group. Heads of other trunk groups stay FFh.
    for (int g : {LOCAL_LINES, PBX_LINES, DISA_LINES}) {
        std::vector<int> members;
        for (int p = o.first_trunk; p < PORT_COUNT; ++p) {
            if (trunk_group_of(p) == g) members.push_back(p);
        }
        TGRPHD[g] = chain(members, TGRPTB);
    }
}

void fill_door_phones() {
    DOOR_DRTB[0] = OPERATOR;
    DOOR_NRTB[0] = static_cast<signed char>(station_group(SALES_GROUP));
    DOOR_DRTB[1] = 1;
    DOOR_NRTB[1] = OPERATOR;
}

}  // namespace

// Stations must come before modules, which write into the keysets' records. The calls that take r
// share one sequence, so their order is part of what a seed produces. fill_keys reads KINDPT and
// KPTBNO from these records and needs them filled.
void fill_ports(sample_random& r) {
    number_ports();
    fill_stations(r);
    fill_modules();
    fill_trunks(r);
    fill_free_ports();
    fill_intercom_access();
    fill_groups(r);
    fill_door_phones();
}
