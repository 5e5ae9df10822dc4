#include "terminals.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>

#include "winexec.h"

namespace {
struct TerminalStyle {
  const char* name;
  QStringList size;   // options for a window of 80 by 25 characters
  QStringList run;    // options that come before the program and its words
  bool splitsWords;   // joins the words and splits them again at blanks
};

// qterminal and terminator take no size in characters on their command lines (terminator's
// --geometry is in pixels).
const TerminalStyle Styles[] = {
    {"xterm", {"-geometry", "80x25"}, {"-e"}, false},
    {"uxterm", {"-geometry", "80x25"}, {"-e"}, false},
    {"lxterm", {"-geometry", "80x25"}, {"-e"}, false},
    {"koi8rxterm", {"-geometry", "80x25"}, {"-e"}, false},
    {"gnome-terminal", {"--geometry=80x25"}, {"--"}, false},
    {"konsole", {"-p", "TerminalColumns=80", "-p", "TerminalRows=25"}, {"-e"}, false},
    {"xfce4-terminal", {"--geometry=80x25"}, {"-x"}, false},
    {"mate-terminal", {"--geometry=80x25"}, {"-x"}, false},
    {"qterminal", {}, {"-e"}, true},
    {"terminator", {}, {"-x"}, false},
    {"kitty",
     {"-o", "initial_window_width=80c", "-o", "initial_window_height=25c", "-o",
      "remember_window_size=no"},
     {},
     false},
    {"alacritty", {"-o", "window.dimensions.columns=80", "-o", "window.dimensions.lines=25"},
     {"-e"},
     false},
};

const TerminalStyle* StyleOf(const QString& name) {
  for (const TerminalStyle& style : Styles)
    if (name == QLatin1String(style.name)) return &style;
  return nullptr;
}

constexpr int MaxLinks = 40;  // more is a loop
}  // namespace

Terminal ResolveTerminal(const QString& path) {
  QFileInfo file(path);
  for (int link = 0; link <= MaxLinks; ++link) {
    QString name = file.fileName();
    if (name.endsWith(".wrapper")) {
      name.chop(int(std::size(".wrapper")) - 1);
      const QFileInfo beside(file.dir().filePath(name));
      if (StyleOf(name) && beside.isFile() && beside.isExecutable())
        return {beside.absoluteFilePath(), name};
    } else if (StyleOf(name)) {
      return {file.absoluteFilePath(), name};
    }
    if (!file.isSymLink()) break;
    file = QFileInfo(file.symLinkTarget());
  }
  return {QFileInfo(path).absoluteFilePath(), {}};
}

Terminal FindTerminal(QString& reason) {
  const QString chosen = qEnvironmentVariable("QV_TERMINAL");
  if (!chosen.isEmpty()) {
    const QString terminal = FindProgram(chosen);
    if (terminal.isEmpty()) {
      reason = QString("the terminal program \"%1\" named by QV_TERMINAL was not found.").arg(chosen);
      return {};
    }
    return ResolveTerminal(terminal);
  }
  for (const char* name : {"x-terminal-emulator", "xterm"}) {
    const QString terminal = QStandardPaths::findExecutable(name);
    if (!terminal.isEmpty()) return ResolveTerminal(terminal);
  }
  reason = "no terminal program was found; install xterm, or name one in QV_TERMINAL.";
  return {};
}

bool TerminalArguments(const Terminal& terminal, const QString& program, const QStringList& words,
                       QStringList& arguments, QString& reason) {
  const TerminalStyle* style = StyleOf(terminal.name);
  if (!style) {
    arguments = QStringList{"-e", program} + words;  // what every x-terminal-emulator takes
    return true;
  }
  if (style->splitsWords)
    for (const QString& word : QStringList{program} + words)
      if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isSpace(); })) {
        reason = QString("%1 splits the words it runs at blanks, and \"%2\" holds one; choose a "
                         "name without blanks, or name another terminal in QV_TERMINAL.")
                     .arg(terminal.name, word);
        return false;
      }
  arguments = style->size + style->run + QStringList{program} + words;
  return true;
}
