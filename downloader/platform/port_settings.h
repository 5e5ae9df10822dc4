// Which serial device stands behind COM1 and COM2, and where that was set.
//
// For each port on its own: the environment (QV_COM1, QV_COM2), then the
// user's settings file, then the system's, then the default (/dev/ttyS0,
// /dev/ttyS1). A settings file holds lines "COM1=device" and "COM2=device",
// blank lines and "#" comments; a later line for the same port wins.
#pragma once

#include <functional>
#include <string>

namespace pc::hw {

constexpr const char* system_ports_file = "/etc/qv/ports.conf";

struct port_choice {
    std::string device;
    std::string origin;  // "variable QV_COM1", "FILE:LINE" or "default"
};

struct port_settings {
    port_choice com[2];
    // A settings file that could not be read: the file, the line and what was
    // expected there. No port may be used then.
    std::string error;
};

// The user's settings file: under $XDG_CONFIG_HOME when that is an absolute
// path, else under $HOME/.config; "" when neither is known.
std::string user_ports_file(const char* xdg_config_home, const char* home);

// The settings for a process whose environment `env` gives (getenv's answers),
// with `system_file` as the system's settings file.
using environment_lookup = std::function<const char*(const char* name)>;
port_settings choose_ports(const environment_lookup& env, const std::string& system_file = system_ports_file);

// How messages name the device of COM1 (0) or COM2 (1):
// "/dev/ttyUSB0 (COM1, from /home/u/.config/qv/ports.conf:3)".
std::string port_name(int com, const std::string& device, const std::string& origin);

}  // namespace pc::hw
