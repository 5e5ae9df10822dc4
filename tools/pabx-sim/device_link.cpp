#include "device_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace pabx_sim {
namespace {

std::string link_target(const std::string& path) {
    std::vector<char> buf(4096);
    ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
    return n < 0 ? std::string() : std::string(buf.data(), n);
}

}  // namespace

DeviceLink::DeviceLink(std::string path, const std::string& target)
    : path_(std::move(path)), target_(target) {
    struct stat st;
    if (lstat(path_.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
        throw std::runtime_error(path_ + " exists and is not a symbolic link; give --link a free path");
    // Made beside the path and renamed over it, so the name never points nowhere.
    std::string temp = path_ + ".new." + std::to_string(getpid());
    if (symlink(target_.c_str(), temp.c_str()) != 0 || rename(temp.c_str(), path_.c_str()) != 0) {
        std::string why = std::strerror(errno);
        unlink(temp.c_str());
        throw std::runtime_error("cannot create the link " + path_ + ": " + why);
    }
}

DeviceLink::~DeviceLink() {
    if (link_target(path_) == target_) unlink(path_.c_str());
}

}  // namespace pabx_sim
