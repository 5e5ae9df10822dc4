// A symbolic link that names the simulator's device, for scripts that set QV_COM1.
#pragma once

#include <string>

namespace pabx_sim {

class DeviceLink {
public:
    // Points `path` at `target`, replacing an older link there (never any other
    // kind of file). Throws std::runtime_error naming the path and the reason.
    DeviceLink(std::string path, const std::string& target);
    // Removes the link if it still points at the target.
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

private:
    std::string path_, target_;
};

}  // namespace pabx_sim
