// Starting another program from a command line, the way the downloader is started.
#pragma once

#include <QString>

// Splits the command line into words as the Windows command line is read (no shell ever reads
// it), finds the program named by the first word beside this executable or on PATH, and starts
// it with the other words as its arguments in a terminal window of its own, without waiting
// for it. On failure, reason says what went wrong.
bool WinExec(const char* commandLine, QString& reason);

// Absolute path of a program beside this executable or on PATH; empty if there is none.
QString FindProgram(const QString& name);
