// QV-530H model parameters.
#pragma once

inline constexpr char MODEL_NAME[] = "QV-530H";
inline constexpr char PROGRAM_NAME[] = "qv_530";  // the downloader's executable
inline constexpr int PORT_COUNT = 48;
inline constexpr int STATION_COUNT = 40;
inline constexpr int KEYSET_TABLE_COUNT = 24;
inline constexpr int MFR_COUNT = 6;
inline constexpr int MPD_COUNT = 4;
inline constexpr int CD_COUNT = 6;
inline constexpr int JNT_COUNT = 13;
inline constexpr int XPOINT_COUNT = 9;
inline constexpr char PROGRESS_TOTAL_TEXT[] = "Received packet number ==> %5d /279(total no.)  %5d";


// The memory map of this model, as its documentation gives it: region sizes in
// bytes (markers included) and the requests of a download.
inline constexpr int DOC_BACKUP0_SIZE = 12209;
inline constexpr int DOC_WORKING0_SIZE = 14789;
inline constexpr int DOC_BACKUP1_SIZE = 24728;
inline constexpr int DOC_WORKING1_SIZE = 3;
inline constexpr int DOC_BACKUP2_SIZE = 39;
inline constexpr int DOC_WORKING2_SIZE = 3796;
inline constexpr unsigned long DOC_BACKUP0_LAST = 0x2FB0;
inline constexpr unsigned long DOC_BACKUP1_LAST = 0xD097;
inline constexpr unsigned long DOC_BACKUP2_LAST = 0xE026;
inline constexpr int DOC_REQUEST_COUNT = 291;
