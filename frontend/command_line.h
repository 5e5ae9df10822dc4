// The words of a command line, read the way the Windows command line reads them.
#pragma once

#include <QString>
#include <QStringList>

// Splits a command line into words: blanks and tabs part words; a double quote starts or ends a
// group in which blanks are part of the word; inside a group, two double quotes stand for one;
// backslashes count only before a double quote, where each pair stands for one backslash and an
// odd one makes the quote a plain character.
QStringList SplitCommandLine(const QString& commandLine);

// The word as the command line holds it: as it is, or, when it holds a blank, a tab or a double
// quote, in double quotes, so that SplitCommandLine gives it back whole.
QString QuotedWord(const QString& word);
