// RAMTBL2: the BACKUP1, WORKING1, BACKUP2 and WORKING2 regions, and the
// BACKUP regions as the download fetches them.
//
// Packed like RAMTBL1 (ramtbl1.h), checked in ramtbl2.cpp. The tables of
// BACKUP1 and BACKUP2 are reached by their bare names (STN_SPDTBL[s][e].NOSPNM,
// COM_PORT_TB[c].BAUDRT); the WORKING tables only through their region
// objects, since nothing reads them.
#pragma once

#include "report/ramtbl1.h"

// Toll table: rows of digit codes and four class lists through the rows.
struct dnalentry {
    signed char DNALTB[250][11];
    signed char TBAPTR[251][4][2];  // [250][c][1] first row of list c, [r][c][1] row after r
};

// Speed-dial entry.
struct spdentry {
    signed char SPDPRT;     // route, port code; FFh none
    signed char NOSPNM;     // bytes of SPNUMB in use, 0 empty
    signed char SPNUMB[15]; // BCD, high nibble first, nibble 15 no digit
};

// Authorization code.
struct f_auth_tb {
    signed char F_AUTH_CODE[4];  // digit codes, FFh ends the code
    signed char F_AUTH_COS;      // 0-4 classes A-E, FFh none
};

// BACKUP1: a byte at offset k is the telephone system's byte at 7000h + k.
struct backup1 {
    signed char BACKUP1_START;
    dnalentry DENYTB;
    dnalentry ALLWTB;
    spdentry STN_SPDTBL[STATION_COUNT][20];  // row s: the s-th station in port order
    spdentry SYS_SPDTBL[80];                 // speed-dial numbers 20-99
    f_auth_tb F_AUTH_TB[50];
    signed char BACKUP1_END;
};

// WORKING1.
struct working1 {
    signed char WORKING1_START;
    signed char RAM_CLEAR_TEMP;
    signed char WORKING1_END;
};

// Settings of a serial port of the telephone system.
struct com_port_tb {
    signed char BAUDRT;        // 0 9600 .. 5 300, FFh not set
    signed char LENGTH;        // 0 7 none, 1 7 even, 2 7 odd, 3 8 none
    signed char FLOW_CONTROL;  // XON/XOFF: 0 off, 1 on
};

// SMDR options.
struct smdrentry {
    signed char PROPTN;
    signed char SMDR_LINE;
    signed char SMDR_IN;
    signed char SMDR_AUTH;
    signed char SMDR_LESS;
    signed char SMDR_ALARM;
    signed char CONAME[16];  // name codes
    signed char TROPTN;
    signed char SMDR_OUT;
    signed char SMDR_GRP;
    signed char SMDR_DND;
};

// BACKUP2: a byte at offset k is the telephone system's byte at E000h + k.
struct backup2 {
    signed char BACKUP2_START;
    signed char COM_ACC_TB[4];  // [1] SMDR, [2] traffic, [3] remote programming: 0 COM1, 1 COM2
    com_port_tb COM_PORT_TB[2];
    signed char RPGM_BSTN;      // remote programming station
    smdrentry SMDRTB;
    signed char BACKUP2_END;
};

// A pointer value of the telephone system, 4 raw bytes.
struct sys_pointer { signed char raw[4]; };

// Records of WORKING2; nothing reads their fields.
struct smdaentry { signed char raw[49]; };
struct cnsentry { signed char raw[13]; };
struct smsentry { signed char raw[41]; };

// WORKING2.
struct working2 {
    signed char WORKING2_START;
    trptentry CTRPTB;
    smdaentry SREQBF[16];
    signed char STATUS_MSG_CHA;
    signed char STATUS_CHG_CHA;
    signed char ERRR_MSG_CHA;
    signed char RXA_QUE_RDPT;
    signed char RXA_QUE_WRPT;
    signed char RXA_QUE[256];
    signed char TXA_QUE_RDPT;
    signed char TXA_QUE_WRPT;
    signed char TXA_QUE[256];
    signed char STATUS_MSG_CHB;
    signed char STATUS_CHG_CHB;
    signed char ERRR_MSG_CHB;
    signed char RXB_QUE_RDPT;
    signed char RXB_QUE_WRPT;
    signed char RXB_QUE[256];
    signed char TXB_QUE_RDPT;
    signed char TXB_QUE_WRPT;
    signed char TXB_QUE[256];
    sys_pointer SMDR_TX_QUE;
    sys_pointer SMDR_TX_RDPT;
    sys_pointer SMDR_TX_WRPT;
    sys_pointer SMDR_RX_QUE;
    sys_pointer SMDR_RX_RDPT;
    sys_pointer SMDR_RX_WRPT;
    sys_pointer TRAF_TX_QUE;
    sys_pointer TRAF_TX_RDPT;
    sys_pointer TRAF_TX_WRPT;
    sys_pointer TRAF_RX_QUE;
    sys_pointer TRAF_RX_RDPT;
    sys_pointer TRAF_RX_WRPT;
    sys_pointer DOWN_TX_QUE;
    sys_pointer DOWN_TX_RDPT;
    sys_pointer DOWN_TX_WRPT;
    sys_pointer DOWN_RX_QUE;
    sys_pointer DOWN_RX_RDPT;
    sys_pointer DOWN_RX_WRPT;
    sys_pointer RPGM_TX_QUE;
    sys_pointer RPGM_TX_RDPT;
    sys_pointer RPGM_TX_WRPT;
    sys_pointer RPGM_RX_QUE;
    sys_pointer RPGM_RX_RDPT;
    sys_pointer RPGM_RX_WRPT;
    signed char RPGM_TX_CVT_RDPT;
    signed char RPGM_TX_CVT_WRPT;
    signed char RPGM_TX_CVT_QUE[256];
    signed char RPGM_RX_CVT_RDPT;
    signed char RPGM_RX_CVT_WRPT;
    signed char RPGM_RX_CVT_QUE[256];
    signed char TITLE_BUF;
    signed char CTS_STATUS[2];
    signed char XON_STATUS[2];
    signed char DCD_STATUS[2];
    signed char RPGM_STN;  // not the report's remote station: that is RPGM_BSTN
    signed char COUNTER;
    signed char COM_CHANNEL;
    signed char PRNTBF[256];
    signed char PBFRPT;
    signed char PBFWPT;
    cnsentry CNSLTB[2];
    smsentry SMDSTB[2];
    signed char WORKING2_END;
};

extern backup1 BACKUP1;
extern working1 WORKING1;
extern backup2 BACKUP2;
extern working2 WORKING2;

// The tables of BACKUP1 and BACKUP2 by name.
inline constexpr auto& DENYTB = BACKUP1.DENYTB;
inline constexpr auto& ALLWTB = BACKUP1.ALLWTB;
inline constexpr auto& STN_SPDTBL = BACKUP1.STN_SPDTBL;
inline constexpr auto& SYS_SPDTBL = BACKUP1.SYS_SPDTBL;
inline constexpr auto& F_AUTH_TB = BACKUP1.F_AUTH_TB;
inline constexpr auto& COM_ACC_TB = BACKUP2.COM_ACC_TB;
inline constexpr auto& COM_PORT_TB = BACKUP2.COM_PORT_TB;
inline constexpr auto& RPGM_BSTN = BACKUP2.RPGM_BSTN;
inline constexpr auto& SMDRTB = BACKUP2.SMDRTB;

// A BACKUP region as the download fetches it and "tmp.hex" holds it: the
// system bytes base .. base + size - 1 are its bytes from the START marker on.
struct backup_area {
    signed char* start;    // the START marker
    int size;              // END - START + 1
    unsigned long base;    // address of the START marker in the telephone system
};
inline constexpr int BACKUP_AREA_COUNT = 3;
extern const backup_area BACKUP_AREAS[BACKUP_AREA_COUNT];  // BACKUP0, BACKUP1, BACKUP2: pass order
