// The downloader's entry and its one way out.
#pragma once

// The start-up after the argument test, up to the port: rings empty, Ctrl-C
// ignored, screen blank, box characters, vectors, colours, divisor, tick
// pointer, blanks, and the port `port_word` names bound and opened.
void start_up(const char* port_word);
[[noreturn]] void QUIT();
[[noreturn]] void program_stop();
void color_set();
