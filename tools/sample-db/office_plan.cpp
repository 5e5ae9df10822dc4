/*
 * Fixes the office at compile time from PORT_COUNT and derives trunk groups and teams from port
 * numbers, so the fill functions agree on them without a shared table. The assertions stop a build
 * whose plan would overrun a table or overlap port ranges.
 */
#include "office_plan.h"

namespace {

// 24 stations, 2 add-on modules, 10 free ports and 12 trunks; or 8 stations,
// 1 add-on module, 1 free port and 6 trunks.
static_assert(PORT_COUNT == 48 || PORT_COUNT == 16, "an office for 48 or 16 ports");
constexpr office_plan THE_OFFICE = PORT_COUNT == 48 ? office_plan{18, 6, 2, 2, 36} : office_plan{6, 2, 1, 1, 10};

static_assert(THE_OFFICE.stations() <= STATION_COUNT, "every station has a speed-dial row");
static_assert(THE_OFFICE.keysets + THE_OFFICE.modules <= KEYSET_TABLE_COUNT, "every keyset has a key table");
static_assert(THE_OFFICE.first_module() + THE_OFFICE.modules <= THE_OFFICE.first_trunk);
static_assert(THE_OFFICE.trunks() >= 6, "three trunk groups");

}  // namespace

const office_plan& office() { return THE_OFFICE; }

// With 48 ports, 47 is the DISA line, 45 and 46 are PBX lines and 36 to 44 local lines.
int trunk_group_of(int trunk_port) {
    const int last = PORT_COUNT - 1;
    if (trunk_port == last) return DISA_LINES;
    if (trunk_port >= last - 2) return PBX_LINES;
    return LOCAL_LINES;
}

// Rounds up, so that no keyset is left over: 17 keysets without the operator give teams of 6, 6
// and 5.
int team_size() { return (office().keysets - 1 + TEAMS - 1) / TEAMS; }

int team_of(int keyset) {
    if (keyset < 1 || keyset >= office().keysets) return -1;
    return (keyset - 1) / team_size();
}
