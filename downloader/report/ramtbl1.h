// RAMTBL1: the telephone system's BACKUP0 region and the WORKING0 region after it.
//
// Every record and region is byte-packed: its members are bytes, byte arrays,
// words and records of these, all of alignment 1, so no member has a gap
// before it and a word may lie at any offset. Offsets and sizes are checked at
// compile time in ramtbl1.cpp.
//
// The tables of BACKUP0 are reached by their bare names (BPORTB[p].KINDPT,
// DIALTB[c], TGRPHD[g], PFLSTM); the WORKING0 tables only through the region
// object WORKING0, since nothing reads them.
//
// A port record holds the station block and the trunk block at the same
// place: BPORTB[p].BSLCBK for a station, BPORTB[p].BTRKBK for a trunk.
#pragma once

#include <cstdint>

#include "models/model.h"

// A 16-bit value stored low byte first.
struct word {
    unsigned char low;
    unsigned char high;

    constexpr operator std::uint16_t() const {
        return static_cast<std::uint16_t>(low | high << 8);
    }
    constexpr word& operator=(std::uint16_t value) {
        low = static_cast<unsigned char>(value & 0xFF);
        high = static_cast<unsigned char>(value >> 8);
        return *this;
    }
};

// Alarm reminder.
struct almentry {
    signed char ALMCBF;     // bit 4: daily (set) or day (clear)
    signed char ALMCNT;
    signed char ALMTIM[2];  // hour, minute, BCD; hour FFh: not set
};

// Station block of a port record.
struct bslcbk {
    word BSPFBF;
    word BSPBF0;
    word BSPBF1;
    signed char PGROUP;   // page zone, 0 = none
    signed char KPTBNO;   // index into KPCVTB
    signed char DSBXPT;   // port of the add-on module, else none
    signed char HOTLIN;   // port code
    signed char HOTSID;
    signed char HOTTIM;
    signed char ANSMOD;   // 0 ring, 1 auto, 2 voice
    signed char FWRDID;   // low nibble: forward all set; high nibble: forward busy set
    signed char FWDPRT[4];  // port codes: all, busy, no answer, -
    signed char FWDTIM;
    signed char PTPASS[4];
    almentry ALRMTB[3];
    signed char RPITCH;   // ring frequency 0-3
    signed char LOCKBF;   // 0 unlocked, 1 locked
};

// Trunk block of a port record.
struct btrkbk {
    word BTPFBF;
    signed char DRNGTB;     // day ring destination, port code
    signed char NRNGTB;     // night ring destination, port code
    signed char AACCTB[6];  // answer access map, a bit per station port
    signed char DISA_LINE;  // 0 none, 1 night, 2 day, 3 both
};

// Port record.
struct bptentry {
    signed char KINDPT;  // 0-9 station, 11 add-on module, 10h trunk
    signed char KNDSIG;
    word BPTFLG;
    signed char USRNAM[12];  // name codes
    signed char TCLASS;      // two toll classes, high nibble first
    signed char EXCUPT[2];   // bosses of a secretary, port codes
    signed char KDPTMP;
    signed char DACCTB[6];   // dial access map, a bit per port
    union {                  // BBLOCK
        bslcbk BSLCBK;
        btrkbk BTRKBK;
    };
    signed char SIBUNJ;
    signed char CCLASS;
    signed char BTBTMP[14];
};

// Station group.
struct bhtentry {
    signed char HTRGTP;  // low nibble ring mode, high nibble group type
    signed char HTNXDS;  // overflow destination, port code
    signed char HTHEAD;  // first member, else empty
    signed char HTOVFL;
    signed char HT_GR_TRCL_TM;
};

// Key table: 32 keys of key code and two BCD digit bytes.
struct kpentry {
    signed char KPTBPT;
    signed char CKDLTB[32][3];
    signed char CKPTTB[PORT_CODE_COUNT];
};

// Automatic night times, BCD.
struct auto_night_tb {
    signed char NIGHT_START_HOUR;
    signed char NIGHT_START_MIN;
    signed char NIGHT_END_HOUR;
    signed char NIGHT_END_MIN;
};

// VM/AA options.
struct vmaaentry {
    signed char VMFGBF;
    signed char VMOPTN[14][2];
};

// Traffic counters.
struct timentry {
    signed char YEAR;
    signed char MONTH;
    signed char DAY;
    signed char WEEK;
    signed char HOUR;
    signed char MINUTE;
    signed char SECOND;
};

struct sysrentry {
    word SITANS;
    word SITNAS;
    word SOTCAL;
    word SSTCBS;
    word SICANS;
    word SICNAS;
    word SRCSTN;
    word SRCOPR;
    word SINTPG;
    word SEXTPG;
    word SALLPG;
};

struct pclentry {
    word GSOANS;
    word GSOMAD;
    word GSOXFR;
    word GSOPCK;
    word GSIANS;
    word GSIMAD;
};

struct trptentry {
    timentry RBGNTM;
    timentry RENDTM;
    sysrentry SYSRTB;
    pclentry PRTRTB[PORT_CODE_COUNT];
};

struct ctrftb {
    signed char CPORTS;
    signed char CEXTNS;
    signed char CTRNKS;
    signed char MPORTS;
    signed char MEXTNS;
    signed char MTRNKS;
};

struct thstbk {
    signed char THSTFG;
    signed char TNXTCD;
    signed char SNXTCD;
};

struct rhentry {
    word RSETCT;
    word SWRSCT;
    trptentry TRPTTB;
    ctrftb CTRFTB;
    thstbk THSTBK;
};

// BACKUP0: a byte at offset k is the telephone system's byte at address k.
struct backup0 {
    signed char BACKUP0_START;
    signed char CSTMMC[100];
    word CALL_COST;
    signed char MPD_CHK_TM;
    signed char VMS_TIME[4];
    signed char DOOR_DRTB[2];
    signed char DOOR_NRTB[2];
    signed char HTGPTB[PORT_COUNT];
    bhtentry BHGPTB[20];
    signed char PICKTB[PORT_COUNT];
    signed char PICKHD[10];
    signed char TGRPTB[PORT_COUNT];
    signed char TGRPHD[11];
    bptentry BPORTB[PORT_COUNT];
    kpentry KPCVTB[KEYSET_TABLE_COUNT];
    kpentry KALFTB;
    kpentry KBRVTB;
    kpentry KDXTB;
    kpentry KECHTB;
    kpentry KFOXTB;
    kpentry KGULTB;
    kpentry KHAWTB;
    kpentry KIBXTB;
    kpentry KJAYTB;
    kpentry KAOMTB;
    word DIALTB[176];  // directory number of each code: three nibbles, first digit lowest
    signed char TONRAM[7][4];
    signed char RNGRAM[7][4];
    signed char INTR_DIAL_TONE[4];
    // Timers and options.
    signed char PFLSTM;
    signed char NWCLTM;
    signed char ATTNTM;
    signed char DORLTM;
    signed char SLT_HOFF_TM;
    signed char FLSH_MIN_TM;
    signed char FLSH_MAX_TM;
    signed char DTMF_ON_TM;
    signed char DTMF_OFF_TM;
    signed char RDTCTM;
    signed char PAUSTM;
    signed char CLEARING_TM;
    signed char FDGT_DLY_TM;
    signed char NO_RING_TM;
    signed char DISCTM;
    signed char HRCLTM;
    signed char TRCLTM;
    signed char CRCLTM;
    signed char FEXTTM;
    signed char SMDR_DTMF_TM;
    signed char SMDR_PULS_TM;
    signed char ARD_RLS_TM;
    signed char ARINTM;
    signed char ALMRING_INT_TM;
    signed char ARNGTM;
    signed char PAGETM;
    signed char OVTNTM;
    signed char ORINTM;
    signed char MMCLTM;
    signed char FDGTTM;
    signed char IDGTTM;
    signed char RECL_RING_TM;
    signed char RECL_WAIT_TM;
    signed char COCOTM;
    signed char CALRTM;
    signed char RECL_DISC_TM;
    signed char ARDATM;
    signed char ALM_COUNT;
    signed char CAMP_TONE_COUNT;
    signed char WINKTM;
    signed char PMAKTM;
    signed char PBRKTM;
    signed char DRDTTM;
    signed char HLDWTM;
    signed char DTMFON;
    signed char DYNTMD;
    signed char SATFRE;
    signed char VMSRCD;
    signed char DFLTKY;
    signed char GSELTP;
    signed char TRNFTP;
    signed char MSGRTP;
    signed char OVRTYP;
    signed char LNGTYP;
    signed char NITOLL;
    signed char ICFWVM;
    signed char ICAHLD;
    signed char RXDPLS;
    // Passcodes, messages and codes.
    signed char CSTMPS[4];
    signed char TECHPS[4];
    signed char AVNTMS[10][16];
    signed char PBXCOD[5][4];
    rhentry RHSTTB;
    auto_night_tb AUTO_NIGHT_TB[6];
    signed char EXCEPT_TB[5][11];
    signed char WILD_CHAR_TB[3][12];
    vmaaentry VMAATB;
    signed char BACKUP0_TMP[256];
    signed char BACKUP0_END;
};

// Records of WORKING0; nothing reads their fields.
struct mpentry { signed char raw[7]; };
struct cpdentry { signed char raw[10]; };
struct jtentry { signed char raw[155]; };
struct wptentry { signed char raw[84]; };
struct grpentry { signed char raw[3]; };
struct wqentry { signed char raw[6]; };
struct cmpentry { signed char raw[2]; };
struct hldentry { signed char raw[5]; };
struct cdientry { signed char raw[2]; };
struct rfentry { signed char raw[12]; };
struct ontentry { signed char raw[2]; };

// WORKING0 up to VMS_FLAG.
struct working0_front {
    signed char WORKING0_START;
    signed char SISTUS;
    signed char SITMP1[2];
    signed char SIRSTB[STATION_COUNT];
    signed char V_RXPT[5 * STATION_COUNT];
    signed char CARDNO;
    signed char SIRJTB[2 * STATION_COUNT + 2];
    signed char RCVCNT;
    signed char RCVSTR;
    signed char SIRDTB[2 * STATION_COUNT];
    signed char DTERTB[PORT_COUNT];
    signed char AUDIBF[STATION_COUNT];
    signed char DASATB[STATION_COUNT];
    signed char DASDTB[STATION_COUNT];
    signed char DASLTB[STATION_COUNT];
    signed char DTHTMP1[2];
    signed char DASDLY;
    signed char DASIND;
    signed char SITMP2[2];
    signed char SISDTB[21 * STATION_COUNT / 8];
    signed char SNDTBF[PORT_COUNT][32];
    signed char SNLDBF[PORT_COUNT][32];
    signed char SPEC36[PORT_COUNT][32];
    signed char IY_SPEC36[2];
    signed char RMPORT1[2];
    signed char RMPORT2[2];
    signed char RMPORT3[2];
    word X_POINT_ADD[XPOINT_COUNT][2];
    signed char MASK_MFR[MFR_COUNT];
    word KEYING[MFR_COUNT];
    word DTMFRP[MFR_COUNT];
    word CO_INCOMING[PORT_COUNT];
    signed char HW_DPENBF;
    signed char HW_LEDENBF;
    signed char HW_PRSBF0;
    signed char HW_PRSBF1;
    signed char HW_PRSBF2;
    signed char HW_PRSBF3;
    signed char HW_COGAIN0;
    signed char HW_CORLY0;
    signed char HW_SLTRL0;
    signed char HW_SLTRL1;
    signed char HW_SLTRL2;
    signed char HW_SLTRL3;
    signed char HW_SLTRL4;
    signed char HW_CORLY1B;
    signed char HW_CORLY2B;
    signed char HW_CORLY3B;
    signed char LLRXBF[PORT_COUNT];
    signed char C100MSEC;
    signed char C1SEC;
    signed char C1MIN;
    signed char RTCCNT;
    signed char DRCVTB[PORT_COUNT][6];
    signed char MFCRSW[MFR_COUNT];
    signed char STNOBF[MFR_COUNT];
    signed char OWNMFR[PORT_COUNT];
    signed char NXTRCV;
    signed char RING_SRV[PORT_COUNT];
    signed char RING_COUNTER[PORT_COUNT];
    signed char RING_TYPE[PORT_COUNT];
    signed char TONE_SRV[PORT_COUNT];
    signed char TONE_COUNTER[PORT_COUNT];
    signed char TONE_TYPE[PORT_COUNT];
    signed char ITEMP1;
    signed char ID_CHK_TIME[PORT_COUNT];
    signed char TEMP3;
    signed char PLSTMP;
    signed char CDP100;
    signed char UTIMSW;
    signed char TREFBF[3];
    signed char TMSDCT;
    signed char SENDFG;
    signed char SNDUSR;
    signed char HW_VMSCONTROL;
    signed char VMS_STATUS[2];
    signed char VMS_FLAG;
};

// WORKING0 from CPDTB on.
struct working0_back {
    cpdentry CPDTB;
    signed char VMSCRD;
    signed char OPTCRD;
    jtentry JNTTB[JNT_COUNT];
    signed char CURJNT;
    signed char ALCJNT;
    signed char ALLJST;
    signed char SCDMIN;
    wptentry WPORTB[PORT_COUNT];
    signed char PAGESW[11];
    signed char MTMAPT;
    signed char DOORST[2];
    signed char DOLKST[2];
    signed char DOLKTM[2];
    signed char DRSNTB[2];
    grpentry TGPSTB[11];
    grpentry SGPSTB[20];
    signed char SHGPRQ[PORT_COUNT + 2][8];
    signed char RASGTB[PORT_COUNT];
    timentry CTIME;
    timentry UTIME;
    signed char UTFGBF;
    wqentry WONHKQ[PORT_COUNT + 2];
    signed char WDATCT;
    signed char WHONCT;
    signed char WXPTCT;
    signed char WTONCT;
    signed char WRLYCT;
    cmpentry CAMPBF[30];
    signed char NWCPBF;
    hldentry HOLDTB[PORT_COUNT];
    signed char TRGCTL;
    signed char TRGCRD;
    signed char SRGGRP;
    signed char SRGLOC;
    signed char CSTMPT;
    signed char TECHPT;
    cdientry CDINFO[CD_COUNT];
    rfentry RFSHTB;
    ontentry ONLTTB;
    signed char CTSTMR;
    signed char CBLCTL;
    signed char CBLTMR;
    signed char ROVRPT;
    signed char CBLCTB[PORT_COUNT];
    signed char LSCTL0;
    signed char LSCTL1;
    signed char LEDSTB[30][8];
    signed char LEDWPT;
    signed char LEDRPT;
    signed char TGRPST[11][PORT_COUNT];
    signed char PGRPST[10];
    signed char NPCGPR;
    signed char GLDSTB[30][4];
    signed char GLDWPT;
    signed char GLDRPT;
    signed char FLDSTB[30][8];
    signed char FLDWPT;
    signed char FLDRPT;
    signed char AUTOMD[2];
    signed char MFRTIM[MFR_COUNT];
    signed char RAM_BANK;
    signed char UPMODE;
    signed char WORKING0_END;
};

// WORKING0: the front tables, MPDTB where the model has one, the back tables.
template <int mpd_count>
struct working0_of {
    working0_front front;
    mpentry MPDTB[mpd_count];
    working0_back back;
};
template <>
struct working0_of<0> {
    working0_front front;
    working0_back back;
};
using working0 = working0_of<MPD_COUNT>;

extern backup0 BACKUP0;
extern working0 WORKING0;

// The tables of BACKUP0 by name.
inline constexpr auto& CSTMMC = BACKUP0.CSTMMC;
inline constexpr auto& CALL_COST = BACKUP0.CALL_COST;
inline constexpr auto& MPD_CHK_TM = BACKUP0.MPD_CHK_TM;
inline constexpr auto& VMS_TIME = BACKUP0.VMS_TIME;
inline constexpr auto& DOOR_DRTB = BACKUP0.DOOR_DRTB;
inline constexpr auto& DOOR_NRTB = BACKUP0.DOOR_NRTB;
inline constexpr auto& HTGPTB = BACKUP0.HTGPTB;
inline constexpr auto& BHGPTB = BACKUP0.BHGPTB;
inline constexpr auto& PICKTB = BACKUP0.PICKTB;
inline constexpr auto& PICKHD = BACKUP0.PICKHD;
inline constexpr auto& TGRPTB = BACKUP0.TGRPTB;
inline constexpr auto& TGRPHD = BACKUP0.TGRPHD;
inline constexpr auto& BPORTB = BACKUP0.BPORTB;
inline constexpr auto& KPCVTB = BACKUP0.KPCVTB;
inline constexpr auto& KALFTB = BACKUP0.KALFTB;
inline constexpr auto& KBRVTB = BACKUP0.KBRVTB;
inline constexpr auto& KDXTB = BACKUP0.KDXTB;
inline constexpr auto& KECHTB = BACKUP0.KECHTB;
inline constexpr auto& KFOXTB = BACKUP0.KFOXTB;
inline constexpr auto& KGULTB = BACKUP0.KGULTB;
inline constexpr auto& KHAWTB = BACKUP0.KHAWTB;
inline constexpr auto& KIBXTB = BACKUP0.KIBXTB;
inline constexpr auto& KJAYTB = BACKUP0.KJAYTB;
inline constexpr auto& KAOMTB = BACKUP0.KAOMTB;
inline constexpr auto& DIALTB = BACKUP0.DIALTB;
inline constexpr auto& TONRAM = BACKUP0.TONRAM;
inline constexpr auto& RNGRAM = BACKUP0.RNGRAM;
inline constexpr auto& INTR_DIAL_TONE = BACKUP0.INTR_DIAL_TONE;
inline constexpr auto& PFLSTM = BACKUP0.PFLSTM;
inline constexpr auto& NWCLTM = BACKUP0.NWCLTM;
inline constexpr auto& ATTNTM = BACKUP0.ATTNTM;
inline constexpr auto& DORLTM = BACKUP0.DORLTM;
inline constexpr auto& SLT_HOFF_TM = BACKUP0.SLT_HOFF_TM;
inline constexpr auto& FLSH_MIN_TM = BACKUP0.FLSH_MIN_TM;
inline constexpr auto& FLSH_MAX_TM = BACKUP0.FLSH_MAX_TM;
inline constexpr auto& DTMF_ON_TM = BACKUP0.DTMF_ON_TM;
inline constexpr auto& DTMF_OFF_TM = BACKUP0.DTMF_OFF_TM;
inline constexpr auto& RDTCTM = BACKUP0.RDTCTM;
inline constexpr auto& PAUSTM = BACKUP0.PAUSTM;
inline constexpr auto& CLEARING_TM = BACKUP0.CLEARING_TM;
inline constexpr auto& FDGT_DLY_TM = BACKUP0.FDGT_DLY_TM;
inline constexpr auto& NO_RING_TM = BACKUP0.NO_RING_TM;
inline constexpr auto& DISCTM = BACKUP0.DISCTM;
inline constexpr auto& HRCLTM = BACKUP0.HRCLTM;
inline constexpr auto& TRCLTM = BACKUP0.TRCLTM;
inline constexpr auto& CRCLTM = BACKUP0.CRCLTM;
inline constexpr auto& FEXTTM = BACKUP0.FEXTTM;
inline constexpr auto& SMDR_DTMF_TM = BACKUP0.SMDR_DTMF_TM;
inline constexpr auto& SMDR_PULS_TM = BACKUP0.SMDR_PULS_TM;
inline constexpr auto& ARD_RLS_TM = BACKUP0.ARD_RLS_TM;
inline constexpr auto& ARINTM = BACKUP0.ARINTM;
inline constexpr auto& ALMRING_INT_TM = BACKUP0.ALMRING_INT_TM;
inline constexpr auto& ARNGTM = BACKUP0.ARNGTM;
inline constexpr auto& PAGETM = BACKUP0.PAGETM;
inline constexpr auto& OVTNTM = BACKUP0.OVTNTM;
inline constexpr auto& ORINTM = BACKUP0.ORINTM;
inline constexpr auto& MMCLTM = BACKUP0.MMCLTM;
inline constexpr auto& FDGTTM = BACKUP0.FDGTTM;
inline constexpr auto& IDGTTM = BACKUP0.IDGTTM;
inline constexpr auto& RECL_RING_TM = BACKUP0.RECL_RING_TM;
inline constexpr auto& RECL_WAIT_TM = BACKUP0.RECL_WAIT_TM;
inline constexpr auto& COCOTM = BACKUP0.COCOTM;
inline constexpr auto& CALRTM = BACKUP0.CALRTM;
inline constexpr auto& RECL_DISC_TM = BACKUP0.RECL_DISC_TM;
inline constexpr auto& ARDATM = BACKUP0.ARDATM;
inline constexpr auto& ALM_COUNT = BACKUP0.ALM_COUNT;
inline constexpr auto& CAMP_TONE_COUNT = BACKUP0.CAMP_TONE_COUNT;
inline constexpr auto& WINKTM = BACKUP0.WINKTM;
inline constexpr auto& PMAKTM = BACKUP0.PMAKTM;
inline constexpr auto& PBRKTM = BACKUP0.PBRKTM;
inline constexpr auto& DRDTTM = BACKUP0.DRDTTM;
inline constexpr auto& HLDWTM = BACKUP0.HLDWTM;
inline constexpr auto& DTMFON = BACKUP0.DTMFON;
inline constexpr auto& DYNTMD = BACKUP0.DYNTMD;
inline constexpr auto& SATFRE = BACKUP0.SATFRE;
inline constexpr auto& VMSRCD = BACKUP0.VMSRCD;
inline constexpr auto& DFLTKY = BACKUP0.DFLTKY;
inline constexpr auto& GSELTP = BACKUP0.GSELTP;
inline constexpr auto& TRNFTP = BACKUP0.TRNFTP;
inline constexpr auto& MSGRTP = BACKUP0.MSGRTP;
inline constexpr auto& OVRTYP = BACKUP0.OVRTYP;
inline constexpr auto& LNGTYP = BACKUP0.LNGTYP;
inline constexpr auto& NITOLL = BACKUP0.NITOLL;
inline constexpr auto& ICFWVM = BACKUP0.ICFWVM;
inline constexpr auto& ICAHLD = BACKUP0.ICAHLD;
inline constexpr auto& RXDPLS = BACKUP0.RXDPLS;
inline constexpr auto& CSTMPS = BACKUP0.CSTMPS;
inline constexpr auto& TECHPS = BACKUP0.TECHPS;
inline constexpr auto& AVNTMS = BACKUP0.AVNTMS;
inline constexpr auto& PBXCOD = BACKUP0.PBXCOD;
inline constexpr auto& RHSTTB = BACKUP0.RHSTTB;
inline constexpr auto& AUTO_NIGHT_TB = BACKUP0.AUTO_NIGHT_TB;
inline constexpr auto& EXCEPT_TB = BACKUP0.EXCEPT_TB;
inline constexpr auto& WILD_CHAR_TB = BACKUP0.WILD_CHAR_TB;
inline constexpr auto& VMAATB = BACKUP0.VMAATB;
inline constexpr auto& BACKUP0_TMP = BACKUP0.BACKUP0_TMP;
