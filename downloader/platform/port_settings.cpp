#include "platform/port_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace pc::hw {

namespace {

constexpr const char* variables[2] = {"QV_COM1", "QV_COM2"};
constexpr const char* defaults[2] = {"/dev/ttyS0", "/dev/ttyS1"};
constexpr const char* keys[2] = {"COM1", "COM2"};
constexpr const char* expected = "expected COM1=device or COM2=device, a blank line or a # comment";

std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// A key as a message quotes it: at most 20 characters.
std::string quoted(const std::string& key) {
    return "\"" + (key.size() > 20 ? key.substr(0, 17) + "..." : key) + "\"";
}

struct settings_file {
    std::optional<port_choice> com[2];
    std::string error;
};

// The ports a settings file sets; a missing file sets none.
settings_file read_settings_file(const std::string& path) {
    settings_file f;
    if (path.empty()) return f;
    std::FILE* in = std::fopen(path.c_str(), "re");
    if (!in) {
        if (errno != ENOENT && errno != ENOTDIR) f.error = path + ": cannot be read: " + std::strerror(errno);
        return f;
    }
    std::string line;
    int number = 0;
    bool at_end = false;
    while (!at_end && f.error.empty()) {
        line.clear();
        int c;
        while ((c = std::fgetc(in)) != EOF && c != '\n') line += char(c);
        at_end = c == EOF;
        if (at_end && std::ferror(in)) {
            f.error = path + ": cannot be read: " + std::strerror(errno);
            break;
        }
        if (at_end && line.empty()) break;
        ++number;
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(number);
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
            f.error = where + ": no \"=\" in this line; " + expected;
            break;
        }
        const std::string key = trimmed(text.substr(0, equals)), device = trimmed(text.substr(equals + 1));
        const int com = key == keys[0] ? 0 : key == keys[1] ? 1 : -1;
        if (com < 0)
            f.error = where + ": unknown port " + quoted(key) + "; " + expected;
        else if (device.empty())
            f.error = where + ": no device after \"" + key + "=\"; expected " + key + "=device, such as " + key +
                      "=/dev/ttyUSB0";
        else
            f.com[com] = port_choice{device, where};
    }
    std::fclose(in);
    return f;
}

}  // namespace

std::string user_ports_file(const char* xdg_config_home, const char* home) {
    if (xdg_config_home && xdg_config_home[0] == '/') return std::string(xdg_config_home) + "/qv/ports.conf";
    if (home && *home) return std::string(home) + "/.config/qv/ports.conf";
    return std::string();
}

port_settings choose_ports(const environment_lookup& env, const std::string& system_file) {
    const settings_file files[] = {read_settings_file(user_ports_file(env("XDG_CONFIG_HOME"), env("HOME"))),
                                   read_settings_file(system_file)};
    port_settings s;
    for (const settings_file& f : files)
        if (s.error.empty()) s.error = f.error;
    for (int com = 0; com < 2; ++com) {
        const char* v = env(variables[com]);
        if (v && *v) {
            s.com[com] = {v, std::string("variable ") + variables[com]};
            continue;
        }
        s.com[com] = {defaults[com], "default"};
        for (const settings_file& f : files) {
            if (f.com[com]) {
                s.com[com] = *f.com[com];
                break;
            }
        }
    }
    return s;
}

std::string port_name(int com, const std::string& device, const std::string& origin) {
    std::string name = device + " (" + keys[com & 1];
    if (origin == "default")
        name += ", the default";
    else if (!origin.empty())
        name += ", from " + origin;
    return name + ")";
}

}  // namespace pc::hw
