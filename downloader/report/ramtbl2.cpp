// RAMTBL2: the BACKUP1, WORKING1, BACKUP2 and WORKING2 regions, the BACKUP
// regions in pass order, and the checks of their layout.
#include "report/ramtbl2.h"

#include <cstddef>

#include "report/layout_checks.h"

// Static storage starts as zero bytes, which is not "unset" for every field: a zeroed speed-dial
// entry is empty by NOSPNM 0, yet its SPDPRT is 0, not the FFh that means no route.
backup1 BACKUP1;
working1 WORKING1;
backup2 BACKUP2;
working2 WORKING2;

// Region sizes from the positions of their markers.
#define SIZE_BY_MARKERS(region, start, end) \
    static_cast<int>(offsetof(region, end) - offsetof(region, start) + 1)

// constinit rejects an initializer that would need run-time code, so the table is filled before
// any dynamic initialization. Each size counts both one-byte markers: BACKUP2_END at 38 gives 38 -
// 0 + 1 = 39.
constinit const backup_area BACKUP_AREAS[BACKUP_AREA_COUNT] = {
    {&BACKUP0.BACKUP0_START, SIZE_BY_MARKERS(backup0, BACKUP0_START, BACKUP0_END),
     BACKUP0_BASE},
    {&BACKUP1.BACKUP1_START, SIZE_BY_MARKERS(backup1, BACKUP1_START, BACKUP1_END),
     BACKUP1_BASE},
    {&BACKUP2.BACKUP2_START, SIZE_BY_MARKERS(backup2, BACKUP2_START, BACKUP2_END),
     BACKUP2_BASE},
};

// A member added to a region without changing its BACKUPn_SIZE constant stops the build here.
static_assert(SIZE_BY_MARKERS(backup0, BACKUP0_START, BACKUP0_END) == BACKUP0_SIZE &&
              SIZE_BY_MARKERS(backup1, BACKUP1_START, BACKUP1_END) == BACKUP1_SIZE &&
              SIZE_BY_MARKERS(backup2, BACKUP2_START, BACKUP2_END) == BACKUP2_SIZE);

// Records.
static_assert(sizeof(dnalentry) == 4758 && layout::packed<dnalentry>);
static_assert(sizeof(spdentry) == 17 && sizeof(f_auth_tb) == 5);
static_assert(sizeof(com_port_tb) == 3 && sizeof(smdrentry) == 26);
static_assert(sizeof(sys_pointer) == 4 && sizeof(smdaentry) == 49 && sizeof(cnsentry) == 13 &&
              sizeof(smsentry) == 41);

FIELD(dnalentry, DNALTB, 0);
// The 250 rows of 11 bytes end at 2750; the 251 * 4 * 2 = 2008 link bytes bring the record to
// 4758.
FIELD(dnalentry, TBAPTR, 2750);
FIELD(spdentry, SPDPRT, 0);
FIELD(spdentry, NOSPNM, 1);
FIELD(spdentry, SPNUMB, 2);
FIELD(f_auth_tb, F_AUTH_CODE, 0);
FIELD(f_auth_tb, F_AUTH_COS, 4);
FIELD(com_port_tb, BAUDRT, 0);
FIELD(com_port_tb, LENGTH, 1);
FIELD(com_port_tb, FLOW_CONTROL, 2);
FIELD(smdrentry, PROPTN, 0);
FIELD(smdrentry, SMDR_LINE, 1);
FIELD(smdrentry, SMDR_IN, 2);
FIELD(smdrentry, SMDR_AUTH, 3);
FIELD(smdrentry, SMDR_LESS, 4);
FIELD(smdrentry, SMDR_ALARM, 5);
FIELD(smdrentry, CONAME, 6);
FIELD(smdrentry, TROPTN, 22);
FIELD(smdrentry, SMDR_OUT, 23);
FIELD(smdrentry, SMDR_GRP, 24);
FIELD(smdrentry, SMDR_DND, 25);

// BACKUP1.
static_assert(layout::packed<backup1>);
static_assert(sizeof(backup1) == DOC_BACKUP1_SIZE && sizeof(backup1) == BACKUP1_SIZE);
AT(backup1, BACKUP1_START, 0x0000, 0x0000);
AT(backup1, DENYTB, 0x0001, 0x0001);
AT(backup1, ALLWTB, 0x1297, 0x1297);
AT(backup1, STN_SPDTBL, 0x252D, 0x252D);
AT(backup1, STN_SPDTBL[1][0], 0x252D + 340, 0x252D + 340);
AT(backup1, STN_SPDTBL[0][1], 0x252D + 17, 0x252D + 17);
// The two expected offsets are for 40 and 8 stations, hence last rows 39 and 7. A row is 20
// entries of 17 bytes, 340 in all.
AT(backup1, STN_SPDTBL[STATION_COUNT - 1][19], 0x252D + 340 * 39 + 17 * 19,
   0x252D + 340 * 7 + 17 * 19);
// From here on offsets depend on the station count: 252Dh + 40 * 340 = 5A4Dh, but 252Dh + 8 * 340
// = 2FCDh.
AT(backup1, SYS_SPDTBL, 0x5A4D, 0x2FCD);
AT(backup1, F_AUTH_TB, 0x5F9D, 0x351D);
AT(backup1, BACKUP1_END, 0x6097, 0x3617);
static_assert(BACKUP1_BASE + offsetof(backup1, SYS_SPDTBL) == layout::at(0xCA4D, 0x9FCD));

// WORKING1.
static_assert(sizeof(working1) == DOC_WORKING1_SIZE);

// BACKUP2.
static_assert(layout::packed<backup2>);
static_assert(sizeof(backup2) == DOC_BACKUP2_SIZE && sizeof(backup2) == BACKUP2_SIZE);
FIELD(backup2, BACKUP2_START, 0);
FIELD(backup2, COM_ACC_TB, 1);
FIELD(backup2, COM_PORT_TB, 5);
FIELD(backup2, COM_PORT_TB[1], 8);
FIELD(backup2, RPGM_BSTN, 11);
FIELD(backup2, SMDRTB, 12);
FIELD(backup2, BACKUP2_END, 38);

// WORKING2.
static_assert(layout::packed<working2>);
static_assert(sizeof(working2) == DOC_WORKING2_SIZE);
// Inner members are not checked one by one; packing, total size and the end markers pin this
// layout.
static_assert(offsetof(working2, WORKING2_START) == 0 &&
              offsetof(working2, WORKING2_END) == sizeof(working2) - 1);
