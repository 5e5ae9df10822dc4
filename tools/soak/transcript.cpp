#include "transcript.h"

#include <sstream>
#include <stdexcept>

namespace soak {

std::vector<Exchange> read_transcript(const std::string& text) {
    std::vector<Exchange> all;
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        std::istringstream in(line);
        std::string dir;
        Exchange e;
        in >> dir >> e.number >> e.sending;
        e.request = dir == ">";
        if (!e.request) in >> e.faults;
        if (!in || (dir != ">" && dir != "<"))
            throw std::runtime_error("transcript line " + std::to_string(n) + " cannot be read: " + line);
        for (std::string hex; in >> hex;) {
            std::size_t used = 0;
            unsigned long v = 0;
            try {
                v = std::stoul(hex, &used, 16);
            } catch (const std::exception&) {
            }
            if (used != hex.size() || hex.size() != 2 || v > 0xFF)
                throw std::runtime_error("transcript line " + std::to_string(n) + " holds \"" + hex +
                                         "\", not a hex byte");
            e.bytes.push_back(uint8_t(v));
        }
        all.push_back(std::move(e));
    }
    return all;
}

}  // namespace soak
