// The downloader's entry and its one way out.
#pragma once

[[noreturn]] void QUIT();
[[noreturn]] void program_stop();
void color_set();
