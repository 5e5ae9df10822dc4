// The terminal window the downloader runs in: which terminal program it is, and how that
// program is asked for a window of 80 by 25 and given the program to run.
#pragma once

#include <QString>
#include <QStringList>

struct Terminal {
  QString program;  // absolute path of the program to start
  QString name;     // the known terminal it is ("xterm", "gnome-terminal", ...), or empty
};

// QV_TERMINAL, else x-terminal-emulator, else xterm, resolved with ResolveTerminal. An empty
// program on failure, and reason says why.
Terminal FindTerminal(QString& reason);

// Follows the links from path, one at a time, to the first one whose file name is a known
// terminal; a Debian ".wrapper" stands for the program beside it. A path that leads to no
// known terminal is taken as it is, with no name.
Terminal ResolveTerminal(const QString& path);

// The arguments that make the terminal open a window of 80 by 25 and run the program with its
// words, each word kept whole. False, with reason, if this terminal cannot keep them whole.
bool TerminalArguments(const Terminal& terminal, const QString& program, const QStringList& words,
                       QStringList& arguments, QString& reason);
