// QV-270H model parameters.
#pragma once

inline constexpr char MODEL_NAME[] = "QV-270H";
inline constexpr char PROGRAM_NAME[] = "qv_270";  // the downloader's executable
inline constexpr int PORT_COUNT = 16;
inline constexpr int STATION_COUNT = 8;
inline constexpr int KEYSET_TABLE_COUNT = 8;
inline constexpr int MFR_COUNT = 3;
inline constexpr int MPD_COUNT = 0;
inline constexpr int CD_COUNT = 2;
inline constexpr int JNT_COUNT = 7;
inline constexpr int XPOINT_COUNT = 3;
inline constexpr char PROGRESS_TOTAL_TEXT[] = "Received packet number ==> %5d /155(total no.)  %5d";


// The memory map of this model, as its documentation gives it: region sizes in
// bytes (markers included) and the requests of a download.
inline constexpr int DOC_BACKUP0_SIZE = 5809;
inline constexpr int DOC_WORKING0_SIZE = 5883;
inline constexpr int DOC_BACKUP1_SIZE = 13848;
inline constexpr int DOC_WORKING1_SIZE = 3;
inline constexpr int DOC_BACKUP2_SIZE = 39;
inline constexpr int DOC_WORKING2_SIZE = 3412;
inline constexpr unsigned long DOC_BACKUP0_LAST = 0x16B0;
inline constexpr unsigned long DOC_BACKUP1_LAST = 0xA617;
inline constexpr unsigned long DOC_BACKUP2_LAST = 0xE026;
inline constexpr int DOC_REQUEST_COUNT = 156;
