// The model a downloader is built for: its parameters (one of qv_5170.h,
// qv_530.h, qv_270.h, chosen by the build through QV_MODEL_HEADER) and the
// constants that follow from them.
#pragma once

#ifndef QV_MODEL_HEADER
#error "QV_MODEL_HEADER names the model configuration of this build"
#endif
#include QV_MODEL_HEADER

// Port-code space: the ports, 11 trunk groups, 20 station groups.
inline constexpr int PORT_CODE_COUNT = PORT_COUNT + 31;
inline constexpr int LAST_TRUNK_GROUP_CODE = PORT_COUNT + 10;
inline constexpr int FIRST_STATION_GROUP_CODE = PORT_COUNT + 11;
inline constexpr int LAST_STATION_GROUP_CODE = PORT_COUNT + 30;

// Region sizes of the database image, markers included.
inline constexpr int KPENTRY_SIZE = 97 + PORT_CODE_COUNT;
inline constexpr int TRPTENTRY_SIZE = 36 + 12 * PORT_CODE_COUNT;
inline constexpr int RHENTRY_SIZE = 49 + 12 * PORT_CODE_COUNT;
inline constexpr int BACKUP0_SIZE =
    1341 + 82 * PORT_COUNT + (KEYSET_TABLE_COUNT + 10) * KPENTRY_SIZE + 12 * PORT_CODE_COUNT;
inline constexpr int BACKUP1_SIZE = 11128 + 340 * STATION_COUNT;
inline constexpr int BACKUP2_SIZE = 39;

// Where the BACKUP regions lie in the telephone system's memory.
inline constexpr unsigned long BACKUP0_BASE = 0x0000;
inline constexpr unsigned long BACKUP1_BASE = 0x7000;
inline constexpr unsigned long BACKUP2_BASE = 0xE000;

// Requests that fetch a region of `size` bytes: 128-byte blocks while more
// than 129 bytes remain, then one block of the remaining 1 to 129.
constexpr int requests_for(int size) { return size <= 129 ? 1 : (size - 2) / 128 + 1; }
constexpr int last_block_of(int size) { return size - 128 * (requests_for(size) - 1); }

inline constexpr int REQUEST_COUNT =
    requests_for(BACKUP0_SIZE) + requests_for(BACKUP1_SIZE) + requests_for(BACKUP2_SIZE);
inline constexpr int IMAGE_SIZE = BACKUP0_SIZE + BACKUP1_SIZE + BACKUP2_SIZE;

static_assert(requests_for(129) == 1 && requests_for(130) == 2 && last_block_of(130) == 2);
static_assert(requests_for(39) == 1 && requests_for(257) == 2 && requests_for(258) == 3);

static_assert(BACKUP0_SIZE == DOC_BACKUP0_SIZE && BACKUP1_SIZE == DOC_BACKUP1_SIZE &&
              BACKUP2_SIZE == DOC_BACKUP2_SIZE);
static_assert(BACKUP0_BASE + BACKUP0_SIZE - 1 == DOC_BACKUP0_LAST &&
              BACKUP1_BASE + BACKUP1_SIZE - 1 == DOC_BACKUP1_LAST &&
              BACKUP2_BASE + BACKUP2_SIZE - 1 == DOC_BACKUP2_LAST);
static_assert(REQUEST_COUNT == DOC_REQUEST_COUNT);
static_assert(last_block_of(BACKUP0_SIZE) == 49 && last_block_of(BACKUP1_SIZE) == 24 &&
              last_block_of(BACKUP2_SIZE) == 39);
