// A blank database image for the report tests (inline: the image is sized by the model).
#pragma once

#include <cstring>

#include "report/ramtbl2.h"

// Zeroes every region of the database image.
inline void clear_image() {
    std::memset(&BACKUP0, 0, sizeof BACKUP0);
    std::memset(&WORKING0, 0, sizeof WORKING0);
    std::memset(&BACKUP1, 0, sizeof BACKUP1);
    std::memset(&WORKING1, 0, sizeof WORKING1);
    std::memset(&BACKUP2, 0, sizeof BACKUP2);
    std::memset(&WORKING2, 0, sizeof WORKING2);
}
