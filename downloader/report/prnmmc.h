// The section formatters, one per MMC number that has a section.
#pragma once

// PRNMMC_1
short stn_mmc(short file_or_scr);
short mmc_11(short file_or_scr);
short mmc_17(short file_or_scr);
// PRNMMC_2
short mmc_21(short file_or_scr);
short mmc_22(short file_or_scr);
short mmc_23(short file_or_scr);
short mmc_24(short file_or_scr);
short mmc_25(short file_or_scr);
short mmc_26(short file_or_scr);
short mmc_27(short file_or_scr);
// PRNMMC_3
short mmc_31(short file_or_scr);
short mmc_32(short file_or_scr);
short mmc_33(short file_or_scr);
short mmc_34(short file_or_scr);
short mmc_35(short file_or_scr);
short mmc_36(short file_or_scr);
short mmc_37(short file_or_scr);
short mmc_38(short file_or_scr);
short mmc_39(short file_or_scr);
// PRNMMC_4
short mmc_42(short file_or_scr);
short mmc_45(short file_or_scr);
short mmc_46(short file_or_scr);
// PRNMMC_5
short mmc_50(short file_or_scr);
short mmc_51(short file_or_scr);
short mmc_52(short file_or_scr);
short mmc_53(short file_or_scr);
short mmc_54(short file_or_scr);
short mmc_56(short file_or_scr);
short mmc_57(short file_or_scr);
// PRNMMC_6
short mmc_60(short file_or_scr);
short mmc_61(short file_or_scr);
short mmc_62(short file_or_scr);
short mmc_63(short file_or_scr);
short mmc_64(short file_or_scr);
short mmc_65(short file_or_scr);
short mmc_66(short file_or_scr);
short mmc_67(short file_or_scr);
// PRNMMC_7
short mmc_70(short file_or_scr);
short mmc_71(short file_or_scr);
short mmc_72(short file_or_scr);
// PRNMMC_8
short mmc_80(short file_or_scr);
short mmc_81(short file_or_scr);
short mmc_84(short file_or_scr);
short mmc_85(short file_or_scr);
// PRNMMC_9
short mmc_90(short file_or_scr);
