#include "image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>

namespace pabx_sim {
namespace {

using file_ptr = std::unique_ptr<FILE, int (*)(FILE*)>;

std::string reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

Image Image::from_seed(Model model, uint32_t seed) {
    // mt19937's output is fixed by the language standard, so seeds are portable.
    std::mt19937 gen(seed);
    std::vector<uint8_t> bytes(model_info(model).image_size());
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t word = gen();
        for (std::size_t k = 0; k < 4 && i + k < bytes.size(); ++k) bytes[i + k] = word >> (8 * k);
    }
    return Image(model, std::move(bytes));
}

Image Image::from_file(Model model, const std::string& path) {
    file_ptr f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) throw std::runtime_error(reason("cannot open image file", path));
    const ModelInfo& info = model_info(model);
    std::vector<uint8_t> bytes(info.image_size() + 1);
    std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f.get());
    if (std::ferror(f.get())) throw std::runtime_error(reason("cannot read image file", path));
    if (got != info.image_size()) {
        throw std::runtime_error(
            "image file " + path + " has " + (got > info.image_size() ? "more than " : "") +
            std::to_string(got) + " bytes; a " + info.name + " image has " +
            std::to_string(info.image_size()) + " (BACKUP0 " + std::to_string(info.backup[0].size) +
            ", BACKUP1 " + std::to_string(info.backup[1].size) + ", BACKUP2 " +
            std::to_string(info.backup[2].size) + ")");
    }
    bytes.pop_back();
    return Image(model, std::move(bytes));
}

Image Image::from_bytes(Model model, std::vector<uint8_t> bytes) {
    const ModelInfo& info = model_info(model);
    if (bytes.size() != info.image_size())
        throw std::runtime_error(std::to_string(bytes.size()) + " bytes are no " + info.name + " image (" +
                                 std::to_string(info.image_size()) + ")");
    return Image(model, std::move(bytes));
}

void Image::save(const std::string& path) const {
    file_ptr f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) throw std::runtime_error(reason("cannot create image file", path));
    if (std::fwrite(bytes_.data(), 1, bytes_.size(), f.get()) != bytes_.size() ||
        std::fflush(f.get()) != 0)
        throw std::runtime_error(reason("cannot write image file", path));
    if (std::fclose(f.release()) != 0) throw std::runtime_error(reason("cannot write image file", path));
}

std::optional<std::span<const uint8_t>> Image::block(uint32_t first, uint32_t last) const {
    std::size_t offset = 0;
    for (const Region& r : model_info(model_).backup) {
        if (first >= r.base && first <= last && last <= r.last())
            return std::span<const uint8_t>(bytes_).subspan(offset + first - r.base, last - first + 1);
        offset += r.size;
    }
    return std::nullopt;
}

}  // namespace pabx_sim
