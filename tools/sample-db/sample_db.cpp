/*
 * Clears the BACKUP areas, lets five fill functions set their tables from one seeded generator,
 * and in a separate call writes the same areas end to end into a file.
 */
#include "sample_db.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "report/ramtbl2.h"
#include "sample_parts.h"

void fill_sample_database(std::uint32_t seed) {
    for (const backup_area& area : BACKUP_AREAS) std::memset(area.start, 0, area.size);
    sample_random r(seed);
    fill_ports(r);
    fill_keys(r);
    fill_system(r);
    fill_dialling(r);
    fill_serial(r);
}

void write_image(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    bool ok = true;
    for (const backup_area& area : BACKUP_AREAS) {
        ok = ok && std::fwrite(area.start, 1, area.size, f) == static_cast<std::size_t>(area.size);
    }
    // fclose may change errno, so the error of a failed write is saved first.
    const int error = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) ok = false;
    if (!ok) {
        // Taken before remove, which may set errno too.
        const std::string reason = std::strerror(error ? error : errno);
        std::remove(path.c_str());
        throw std::runtime_error("cannot write " + path + ": " + reason);
    }
}
