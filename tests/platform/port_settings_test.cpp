// Which devices stand behind COM1 and COM2: the variables, the user's and the
// system's settings files, the defaults, and the lines a file may hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/port_settings.h"
#include "support/rig.h"

namespace {

using pc::hw::choose_ports;
using pc::hw::port_settings;
using pc::hw::user_ports_file;

class port_settings_test : public ::testing::Test {
protected:
    port_settings_test() {
        env_["HOME"] = dir_.file("home");
        user_file_ = dir_.file("home/.config/qv/ports.conf");
        system_file_ = dir_.file("etc/qv/ports.conf");
    }

    static void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    port_settings choose() {
        return choose_ports(
            [this](const char* name) {
                auto v = env_.find(name);
                return v == env_.end() ? nullptr : v->second.c_str();
            },
            system_file_);
    }

    temp_dir dir_;  // the current directory too
    std::string user_file_, system_file_;
    std::map<std::string, std::string> env_;
};

TEST_F(port_settings_test, lines_of_a_settings_file) {
    struct {
        std::string text;
        std::string com1, com2;  // device@line, or "" for the default
        std::string error;       // after "FILE:", or "" when the file reads
    } cases[] = {
        {"COM1=/dev/ttyUSB0\n", "/dev/ttyUSB0@1", "", ""},
        {"# adapters\n\nCOM2=/dev/ttyACM0\n", "", "/dev/ttyACM0@3", ""},
        {"  COM1 = /dev/serial/by-id/usb-FTDI_A50285BI-if00-port0 \t\r\nCOM2=/dev/ttyS3", "/dev/serial/by-id/usb-FTDI_A50285BI-if00-port0@1",
         "/dev/ttyS3@2", ""},
        {"COM1=/dev/ttyUSB0\nCOM1=/dev/ttyUSB1\n", "/dev/ttyUSB1@2", "", ""},
        {"\t# COM1=/dev/ttyUSB9\n   \n", "", "", ""},
        {"", "", "", ""},
        {"COM3=/dev/ttyUSB0\n", "", "",
         "1: unknown port \"COM3\"; expected COM1=device or COM2=device, a blank line or a # comment"},
        {"com1=/dev/ttyUSB0\n", "", "", "1: unknown port \"com1\"; expected COM1=device or COM2=device"},
        {"=/dev/ttyUSB0\n", "", "", "1: unknown port \"\"; expected"},
        {"COM1=/dev/ttyUSB0\nCOM1 /dev/ttyUSB1\n", "", "",
         "2: no \"=\" in this line; expected COM1=device or COM2=device, a blank line or a # comment"},
        {"COM1=\n", "", "", "1: no device after \"COM1=\"; expected COM1=device, such as COM1=/dev/ttyUSB0"},
        {"\n\nCOM2=  \r\n", "", "", "3: no device after \"COM2=\"; expected COM2=device, such as COM2=/dev/ttyUSB0"},
        {"COM1=/dev/ttyUSB0 # the adapter\n", "/dev/ttyUSB0 # the adapter@1", "", ""},  // a comment is a whole line
    };
    auto expect = [&](const pc::hw::port_choice& got, const std::string& want, const char* fallback,
                      const std::string& text) {
        if (want.empty()) {
            EXPECT_EQ(got.device, fallback) << text;
            EXPECT_EQ(got.origin, "default") << text;
            return;
        }
        const size_t at = want.rfind('@');
        EXPECT_EQ(got.device, want.substr(0, at)) << text;
        EXPECT_EQ(got.origin, user_file_ + ":" + want.substr(at + 1)) << text;
    };
    for (const auto& c : cases) {
        write(user_file_, c.text);
        const port_settings s = choose();
        if (!c.error.empty()) {
            EXPECT_EQ(s.error.rfind(user_file_ + ":" + c.error, 0), 0u) << c.text << "\n" << s.error;
            continue;
        }
        EXPECT_EQ(s.error, "") << c.text;
        expect(s.com[0], c.com1, "/dev/ttyS0", c.text);
        expect(s.com[1], c.com2, "/dev/ttyS1", c.text);
    }
}

TEST_F(port_settings_test, each_port_takes_the_variable_then_the_users_file_then_the_systems_then_the_default) {
    const port_settings none = choose();
    EXPECT_EQ(none.error, "");
    EXPECT_EQ(none.com[0].device, "/dev/ttyS0");
    EXPECT_EQ(none.com[1].device, "/dev/ttyS1");
    EXPECT_EQ(none.com[0].origin, "default");

    write(system_file_, "COM1=/dev/ttyS5\nCOM2=/dev/ttyS6\n");
    const port_settings system = choose();
    EXPECT_EQ(system.com[0].device, "/dev/ttyS5");
    EXPECT_EQ(system.com[0].origin, system_file_ + ":1");
    EXPECT_EQ(system.com[1].device, "/dev/ttyS6");

    write(user_file_, "COM1=/dev/ttyUSB0\n");
    const port_settings user = choose();
    EXPECT_EQ(user.com[0].device, "/dev/ttyUSB0");
    EXPECT_EQ(user.com[0].origin, user_file_ + ":1");
    EXPECT_EQ(user.com[1].device, "/dev/ttyS6");  // the user's file leaves COM2 to the system's
    EXPECT_EQ(user.com[1].origin, system_file_ + ":2");

    env_["QV_COM1"] = "/dev/pts/7";
    env_["QV_COM2"] = "";  // empty: not set
    const port_settings variable = choose();
    EXPECT_EQ(variable.com[0].device, "/dev/pts/7");
    EXPECT_EQ(variable.com[0].origin, "variable QV_COM1");
    EXPECT_EQ(variable.com[1].device, "/dev/ttyS6");
    env_["QV_COM2"] = "/dev/pts/8";
    EXPECT_EQ(choose().com[1].origin, "variable QV_COM2");
}

TEST_F(port_settings_test, a_bad_line_in_either_file_stops_even_when_the_variables_set_both_ports) {
    env_["QV_COM1"] = "/dev/pts/7";
    env_["QV_COM2"] = "/dev/pts/8";
    write(system_file_, "COM1=/dev/ttyS5\nCOM7=/dev/ttyS6\n");
    EXPECT_EQ(choose().error.rfind(system_file_ + ":2: unknown port \"COM7\"", 0), 0u) << choose().error;
    write(user_file_, "COM2\n");
    EXPECT_EQ(choose().error.rfind(user_file_ + ":1: no \"=\"", 0), 0u) << choose().error;  // the user's first
}

TEST_F(port_settings_test, a_settings_file_that_cannot_be_read_is_named) {
    std::filesystem::create_directories(user_file_);  // a directory where the file should be
    const port_settings s = choose();
    EXPECT_EQ(s.error.rfind(user_file_ + ": cannot be read: ", 0), 0u) << s.error;
}

TEST_F(port_settings_test, the_users_file_is_under_an_absolute_xdg_config_home_else_under_home) {
    EXPECT_EQ(user_ports_file("/x/config", "/home/u"), "/x/config/qv/ports.conf");
    EXPECT_EQ(user_ports_file(nullptr, "/home/u"), "/home/u/.config/qv/ports.conf");
    EXPECT_EQ(user_ports_file("", "/home/u"), "/home/u/.config/qv/ports.conf");
    EXPECT_EQ(user_ports_file("config", "/home/u"), "/home/u/.config/qv/ports.conf");  // relative: ignored
    EXPECT_EQ(user_ports_file(nullptr, nullptr), "");
    EXPECT_EQ(user_ports_file("", ""), "");

    // Through the files: a relative XDG_CONFIG_HOME is not read from the current directory.
    write(dir_.file("config/qv/ports.conf"), "COM1=/dev/ttyRELATIVE\n");
    write(user_file_, "COM1=/dev/ttyHOME\n");
    write(dir_.file("xdg/qv/ports.conf"), "COM1=/dev/ttyXDG\n");
    env_["XDG_CONFIG_HOME"] = "config";
    EXPECT_EQ(choose().com[0].device, "/dev/ttyHOME");
    env_["XDG_CONFIG_HOME"] = dir_.file("xdg");
    EXPECT_EQ(choose().com[0].device, "/dev/ttyXDG");
}

}  // namespace
