// The user's choices for the next downloader run; they live for the whole run.
#pragma once

#include <QByteArray>
#include <QString>

extern QString DownloaderName;        // program name and one blank: "qv_5170 "
extern QString PortArgument;          // port index and one blank: "0 " COM1, "1 " COM2
extern QString CommandLine;           // DownloaderName + PortArgument + report file name, quoted
                                      // when it holds a blank
extern QByteArray CommandLineBuffer;  // terminated copy of CommandLine handed to WinExec
