#include "winexec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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

QString FindTerminal(QString& reason) {
  const QString chosen = qEnvironmentVariable("QV_TERMINAL");
  if (!chosen.isEmpty()) {
    const QString terminal = FindProgram(chosen);
    if (terminal.isEmpty())
      reason = QString("the terminal program \"%1\" named by QV_TERMINAL was not found.").arg(chosen);
    return terminal;
  }
  for (const char* name : {"x-terminal-emulator", "xterm"}) {
    const QString terminal = QStandardPaths::findExecutable(name);
    if (!terminal.isEmpty()) return terminal;
  }
  reason = "no terminal program was found; install xterm, or name one in QV_TERMINAL.";
  return {};
}

bool WinExec(const char* commandLine, QString& reason) {
  const QStringList words = QString::fromUtf8(commandLine).split(' ', Qt::SkipEmptyParts);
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
  const QString terminal = FindTerminal(why);
  if (terminal.isEmpty()) {
    reason = QString("Cannot start %1: %2").arg(words[0], why);
    return false;
  }

  QStringList arguments;
  if (QFileInfo(QFileInfo(terminal).canonicalFilePath()).fileName() == "xterm")
    arguments << "-geometry" << "80x25";  // the downloader's screen is 80 by 25
  arguments << "-e" << program << words.mid(1);
  QProcess process;
  process.setProgram(terminal);
  process.setArguments(arguments);
  if (!process.startDetached()) {
    reason = QString("Cannot start %1 in the terminal %2: %3")
                 .arg(words[0], terminal, process.errorString());
    return false;
  }
  return true;
}
