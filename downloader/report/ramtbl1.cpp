// RAMTBL1: the BACKUP0 and WORKING0 regions, and the checks of their layout.
#include "report/ramtbl1.h"

#include <cstddef>

#include "report/layout_checks.h"

// The report code reads its tables from these two objects. They have static storage, so their
// bytes are zero until something is loaded into them.
backup0 BACKUP0;
working0 WORKING0;

// Records.
static_assert(sizeof(word) == 2 && layout::packed<word>);
static_assert(sizeof(almentry) == 4 && layout::packed<almentry>);
// The two records overlay each other at offset 26 of bptentry. The station record is the longer
// one and sets the space: 26 + 37 = 63, where SIBUNJ starts.
static_assert(sizeof(bslcbk) == 37 && sizeof(btrkbk) == 11);
// This size is the stride of BPORTB, so one byte more would shift all later ports and the tables
// behind them.
static_assert(sizeof(bptentry) == 79 && layout::packed<bptentry>);
static_assert(sizeof(bhtentry) == 5 && sizeof(auto_night_tb) == 4 && sizeof(vmaaentry) == 29);
// layout::at takes the value for each of the two memory layouts, the 48-port one first and the
// 16-port one second. The sizes differ behind CKDLTB, in CKPTTB, which has 79 or 47 bytes.
static_assert(sizeof(kpentry) == KPENTRY_SIZE && sizeof(kpentry) == layout::at(176, 144));
static_assert(sizeof(timentry) == 7 && sizeof(sysrentry) == 22 && sizeof(pclentry) == 12);
static_assert(sizeof(trptentry) == TRPTENTRY_SIZE && sizeof(trptentry) == layout::at(984, 600));
static_assert(sizeof(rhentry) == RHENTRY_SIZE && sizeof(rhentry) == layout::at(997, 613));
static_assert(sizeof(cdientry) == 2 && sizeof(cmpentry) == 2 && sizeof(ontentry) == 2 &&
              sizeof(grpentry) == 3 && sizeof(hldentry) == 5 && sizeof(wqentry) == 6 &&
              sizeof(mpentry) == 7 && sizeof(cpdentry) == 10 && sizeof(rfentry) == 12 &&
              sizeof(wptentry) == 84 && sizeof(jtentry) == 155);

FIELD(bptentry, KINDPT, 0);
FIELD(bptentry, KNDSIG, 1);
FIELD(bptentry, BPTFLG, 2);
FIELD(bptentry, USRNAM, 4);
FIELD(bptentry, TCLASS, 16);
FIELD(bptentry, EXCUPT, 17);
FIELD(bptentry, KDPTMP, 19);
FIELD(bptentry, DACCTB, 20);
FIELD(bptentry, BSLCBK, 26);
// The same offset as BSLCBK on purpose: a port is either a station or a trunk, and KINDPT has to
// be checked before one of the two views is read.
FIELD(bptentry, BTRKBK, 26);
FIELD(bptentry, SIBUNJ, 63);
FIELD(bptentry, CCLASS, 64);
FIELD(bptentry, BTBTMP, 65);

// Offsets in the nested records are counted from the start of bptentry. KPTBNO at 33 is byte 7 of
// the station record.
FIELD(bptentry, BSLCBK.BSPFBF, 26);
FIELD(bptentry, BSLCBK.BSPBF0, 28);
FIELD(bptentry, BSLCBK.BSPBF1, 30);
FIELD(bptentry, BSLCBK.PGROUP, 32);
FIELD(bptentry, BSLCBK.KPTBNO, 33);
FIELD(bptentry, BSLCBK.DSBXPT, 34);
FIELD(bptentry, BSLCBK.HOTLIN, 35);
FIELD(bptentry, BSLCBK.HOTSID, 36);
FIELD(bptentry, BSLCBK.HOTTIM, 37);
FIELD(bptentry, BSLCBK.ANSMOD, 38);
FIELD(bptentry, BSLCBK.FWRDID, 39);
FIELD(bptentry, BSLCBK.FWDPRT, 40);
FIELD(bptentry, BSLCBK.FWDTIM, 44);
FIELD(bptentry, BSLCBK.PTPASS, 45);
FIELD(bptentry, BSLCBK.ALRMTB, 49);
FIELD(bptentry, BSLCBK.RPITCH, 61);
FIELD(bptentry, BSLCBK.LOCKBF, 62);

FIELD(bptentry, BTRKBK.BTPFBF, 26);
FIELD(bptentry, BTRKBK.DRNGTB, 28);
FIELD(bptentry, BTRKBK.NRNGTB, 29);
FIELD(bptentry, BTRKBK.AACCTB, 30);
FIELD(bptentry, BTRKBK.DISA_LINE, 36);

FIELD(almentry, ALMCBF, 0);
FIELD(almentry, ALMCNT, 1);
FIELD(almentry, ALMTIM, 2);

// At five bytes a record, the 100 bytes between BHGPTB and PICKTB hold 20 of them in both layouts,
// as many as the station groups printed by MMC70.
FIELD(bhtentry, HTRGTP, 0);
FIELD(bhtentry, HTNXDS, 1);
FIELD(bhtentry, HTHEAD, 2);
FIELD(bhtentry, HTOVFL, 3);
FIELD(bhtentry, HT_GR_TRCL_TM, 4);

FIELD(kpentry, KPTBPT, 0);
FIELD(kpentry, CKDLTB, 1);
// A key takes three bytes, so key 5 starts at 1 + 15 = 16. The last byte of key 31 is at 96, and
// CKPTTB follows at 97 without a gap.
FIELD(kpentry, CKDLTB[5][0], 1 + 3 * 5);
FIELD(kpentry, CKDLTB[31][2], 1 + 3 * 31 + 2);
FIELD(kpentry, CKPTTB, 97);

FIELD(vmaaentry, VMFGBF, 0);
FIELD(vmaaentry, VMOPTN, 1);

// BACKUP0.
static_assert(layout::packed<backup0>);
static_assert(sizeof(backup0) == DOC_BACKUP0_SIZE && sizeof(backup0) == BACKUP0_SIZE);
// With the end marker in the very last byte, no padding can hide behind it.
static_assert(offsetof(backup0, BACKUP0_START) == 0 &&
              offsetof(backup0, BACKUP0_END) == sizeof(backup0) - 1);

// The two numbers are the offsets in the 48-port and the 16-port layout. They agree up to HTGPTB,
// which has 48 or 16 bytes, and differ from BHGPTB on.
AT(backup0, BACKUP0_START, 0x0000, 0x0000);
AT(backup0, CSTMMC, 0x0001, 0x0001);
AT(backup0, CALL_COST, 0x0065, 0x0065);
AT(backup0, MPD_CHK_TM, 0x0067, 0x0067);
AT(backup0, VMS_TIME, 0x0068, 0x0068);
AT(backup0, DOOR_DRTB, 0x006C, 0x006C);
AT(backup0, DOOR_NRTB, 0x006E, 0x006E);
AT(backup0, HTGPTB, 0x0070, 0x0070);
AT(backup0, BHGPTB, 0x00A0, 0x0080);
AT(backup0, PICKTB, 0x0104, 0x00E4);
AT(backup0, PICKHD, 0x0134, 0x00F4);
AT(backup0, TGRPTB, 0x013E, 0x00FE);
AT(backup0, TGRPHD, 0x016E, 0x010E);
AT(backup0, BPORTB, 0x0179, 0x0119);
// Checking the second and the last element as well as the first proves the stride and the count.
// 48 ports of 79 bytes from 0x0179 end at 0x1049, exactly where KPCVTB begins.
AT(backup0, BPORTB[1], 377 + 79, 281 + 79);
AT(backup0, BPORTB[5].KINDPT, 0x0304, 0x02A4);
AT(backup0, BPORTB[PORT_COUNT - 1], 377 + 79 * 47, 281 + 79 * 15);
AT(backup0, KPCVTB, 0x1049, 0x0609);
AT(backup0, KPCVTB[1], 0x1049 + 176, 0x0609 + 144);
// There are 24 station key tables in the larger layout and 8 in the smaller one, which is the
// limit mmc_72 tests KPTBNO against.
AT(backup0, KPCVTB[KEYSET_TABLE_COUNT - 1], 0x1049 + 176 * 23, 0x0609 + 144 * 7);
// The ten system key tables lie back to back, 176 or 144 bytes apart, and end where DIALTB starts.
AT(backup0, KALFTB, 0x20C9, 0x0A89);
AT(backup0, KBRVTB, 0x2179, 0x0B19);
AT(backup0, KDXTB, 0x2229, 0x0BA9);
AT(backup0, KECHTB, 0x22D9, 0x0C39);
AT(backup0, KFOXTB, 0x2389, 0x0CC9);
AT(backup0, KGULTB, 0x2439, 0x0D59);
AT(backup0, KHAWTB, 0x24E9, 0x0DE9);
AT(backup0, KIBXTB, 0x2599, 0x0E79);
AT(backup0, KJAYTB, 0x2649, 0x0F09);
AT(backup0, KAOMTB, 0x26F9, 0x0F99);
AT(backup0, DIALTB, 0x27A9, 0x1029);
AT(backup0, TONRAM, 0x2909, 0x1189);
AT(backup0, RNGRAM, 0x2925, 0x11A5);
AT(backup0, INTR_DIAL_TONE, 0x2941, 0x11C1);
// From here to RXDPLS the fields are single bytes at consecutive offsets. Two swapped fields would
// leave the total size unchanged, so only a check per field can catch that.
AT(backup0, PFLSTM, 0x2945, 0x11C5);
AT(backup0, NWCLTM, 0x2946, 0x11C6);
AT(backup0, ATTNTM, 0x2947, 0x11C7);
AT(backup0, DORLTM, 0x2948, 0x11C8);
AT(backup0, SLT_HOFF_TM, 0x2949, 0x11C9);
AT(backup0, FLSH_MIN_TM, 0x294A, 0x11CA);
AT(backup0, FLSH_MAX_TM, 0x294B, 0x11CB);
AT(backup0, DTMF_ON_TM, 0x294C, 0x11CC);
AT(backup0, DTMF_OFF_TM, 0x294D, 0x11CD);
AT(backup0, RDTCTM, 0x294E, 0x11CE);
AT(backup0, PAUSTM, 0x294F, 0x11CF);
AT(backup0, CLEARING_TM, 0x2950, 0x11D0);
AT(backup0, FDGT_DLY_TM, 0x2951, 0x11D1);
AT(backup0, NO_RING_TM, 0x2952, 0x11D2);
AT(backup0, DISCTM, 0x2953, 0x11D3);
AT(backup0, HRCLTM, 0x2954, 0x11D4);
AT(backup0, TRCLTM, 0x2955, 0x11D5);
AT(backup0, CRCLTM, 0x2956, 0x11D6);
AT(backup0, FEXTTM, 0x2957, 0x11D7);
AT(backup0, SMDR_DTMF_TM, 0x2958, 0x11D8);
AT(backup0, SMDR_PULS_TM, 0x2959, 0x11D9);
AT(backup0, ARD_RLS_TM, 0x295A, 0x11DA);
AT(backup0, ARINTM, 0x295B, 0x11DB);
AT(backup0, ALMRING_INT_TM, 0x295C, 0x11DC);
AT(backup0, ARNGTM, 0x295D, 0x11DD);
AT(backup0, PAGETM, 0x295E, 0x11DE);
AT(backup0, OVTNTM, 0x295F, 0x11DF);
AT(backup0, ORINTM, 0x2960, 0x11E0);
AT(backup0, MMCLTM, 0x2961, 0x11E1);
AT(backup0, FDGTTM, 0x2962, 0x11E2);
AT(backup0, IDGTTM, 0x2963, 0x11E3);
AT(backup0, RECL_RING_TM, 0x2964, 0x11E4);
AT(backup0, RECL_WAIT_TM, 0x2965, 0x11E5);
AT(backup0, COCOTM, 0x2966, 0x11E6);
AT(backup0, CALRTM, 0x2967, 0x11E7);
AT(backup0, RECL_DISC_TM, 0x2968, 0x11E8);
AT(backup0, ARDATM, 0x2969, 0x11E9);
AT(backup0, ALM_COUNT, 0x296A, 0x11EA);
AT(backup0, CAMP_TONE_COUNT, 0x296B, 0x11EB);
AT(backup0, WINKTM, 0x296C, 0x11EC);
AT(backup0, PMAKTM, 0x296D, 0x11ED);
AT(backup0, PBRKTM, 0x296E, 0x11EE);
AT(backup0, DRDTTM, 0x296F, 0x11EF);
AT(backup0, HLDWTM, 0x2970, 0x11F0);
AT(backup0, DTMFON, 0x2971, 0x11F1);
AT(backup0, DYNTMD, 0x2972, 0x11F2);
AT(backup0, SATFRE, 0x2973, 0x11F3);
AT(backup0, VMSRCD, 0x2974, 0x11F4);
AT(backup0, DFLTKY, 0x2975, 0x11F5);
AT(backup0, GSELTP, 0x2976, 0x11F6);
AT(backup0, TRNFTP, 0x2977, 0x11F7);
AT(backup0, MSGRTP, 0x2978, 0x11F8);
AT(backup0, OVRTYP, 0x2979, 0x11F9);
AT(backup0, LNGTYP, 0x297A, 0x11FA);
AT(backup0, NITOLL, 0x297B, 0x11FB);
AT(backup0, ICFWVM, 0x297C, 0x11FC);
AT(backup0, ICAHLD, 0x297D, 0x11FD);
AT(backup0, RXDPLS, 0x297E, 0x11FE);
AT(backup0, CSTMPS, 0x297F, 0x11FF);
AT(backup0, TECHPS, 0x2983, 0x1203);
AT(backup0, AVNTMS, 0x2987, 0x1207);
AT(backup0, PBXCOD, 0x2A27, 0x12A7);
// The distance between the two layouts is 0x1780 up to this table and 0x1900 after it, because a
// record of 997 bytes shrinks to 613 in the smaller one.
AT(backup0, RHSTTB, 0x2A3B, 0x12BB);
AT(backup0, AUTO_NIGHT_TB, 0x2E20, 0x1520);
AT(backup0, EXCEPT_TB, 0x2E38, 0x1538);
AT(backup0, WILD_CHAR_TB, 0x2E6F, 0x156F);
// Its 29 bytes end at 0x2EB0, the start of BACKUP0_TMP, which fills the 256 bytes up to the end
// marker.
AT(backup0, VMAATB, 0x2E93, 0x1593);
AT(backup0, BACKUP0_TMP, 0x2EB0, 0x15B0);
AT(backup0, BACKUP0_END, 0x2FB0, 0x16B0);

// WORKING0.
static_assert(layout::packed<working0>);
// The working region is checked by its total size and its two end markers, which sit in the nested
// parts front and back.
static_assert(sizeof(working0) == DOC_WORKING0_SIZE);
static_assert(offsetof(working0, front.WORKING0_START) == 0 &&
              offsetof(working0, back.WORKING0_END) == sizeof(working0) - 1);
