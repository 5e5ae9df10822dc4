#include "winexec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "command_line.h"
#include "terminals.h"

namespace {
bool IsProgram(const QFileInfo& file) { return file.isFile() && file.isExecutable(); }
}  // namespace

QString FindProgram(const QString& name) {
  if (name.contains('/')) {
    const QFileInfo file(name);
    return IsProgram(file) ? file.absoluteFilePath() : QString();
  }
  const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(name));
  if (IsProgram(beside)) return beside.absoluteFilePath();
  return QStandardPaths::findExecutable(name);
}

bool WinExec(const char* commandLine, QString& reason) {
  const QStringList words = SplitCommandLine(QString::fromUtf8(commandLine));
  if (words.isEmpty()) {
    reason = "There is no program to start: the command line is empty.";
    return false;
  }
  const QString program = FindProgram(words[0]);
  if (program.isEmpty()) {
    reason = QString("Cannot start %1: there is no such program in %2 or on PATH; put the "
                     "downloaders beside this program or in a folder on PATH.")
                 .arg(words[0], QCoreApplication::applicationDirPath());
    return false;
  }
  QString why;
  const Terminal terminal = FindTerminal(why);
  QStringList arguments;
  if (terminal.program.isEmpty() ||
      !TerminalArguments(terminal, program, words.mid(1), arguments, why)) {
    reason = QString("Cannot start %1: %2").arg(words[0], why);
    return false;
  }
  QProcess process;
  process.setProgram(terminal.program);
  process.setArguments(arguments);
  if (!process.startDetached()) {
    reason = QString("Cannot start %1 in the terminal %2: %3")
                 .arg(words[0], terminal.program, process.errorString());
    return false;
  }
  return true;
}
