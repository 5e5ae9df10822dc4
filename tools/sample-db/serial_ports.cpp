// BACKUP2: the telephone system's serial ports, what they serve, and the
// SMDR options with the company name.
#include "office_plan.h"
#include "report/ramtbl2.h"
#include "sample_parts.h"
#include "system_codes.h"

void fill_serial(sample_random& r) {
    // SMDR on COM1, remote programming on COM2, no traffic reports.
    COM_ACC_TB[0] = 0;
    COM_ACC_TB[1] = 0;
    COM_ACC_TB[2] = 2;
    COM_ACC_TB[3] = 1;
    COM_PORT_TB[0].BAUDRT = 0;  // 9600, 8 bits, no parity
    COM_PORT_TB[0].LENGTH = 3;
    COM_PORT_TB[0].FLOW_CONTROL = 0;
    COM_PORT_TB[1].BAUDRT = static_cast<signed char>(r.between(1, 3));
    COM_PORT_TB[1].LENGTH = static_cast<signed char>(r.below(4));
    COM_PORT_TB[1].FLOW_CONTROL = 1;
    RPGM_BSTN = OPERATOR;

    smdrentry& smdr = SMDRTB;
    smdr.PROPTN = 1;
    smdr.SMDR_LINE = 66;
    smdr.SMDR_IN = static_cast<signed char>(r.below(2));
    smdr.SMDR_AUTH = static_cast<signed char>(r.below(2));
    smdr.SMDR_LESS = 0;
    smdr.SMDR_ALARM = 1;
    put_name(smdr.CONAME, 16, COMPANY_NAME);
    smdr.TROPTN = 0;
    smdr.SMDR_OUT = 1;
    smdr.SMDR_GRP = 0;
    smdr.SMDR_DND = 0;
}
