#include "terminals.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>

#include "winexec.h"

namespace {
// How a terminal takes the program and its words after its run option.
enum class Words {
  Separate,     // one argument each
  ShellString,  // one argument, which the terminal splits as a shell would
  Split,        // joined and split again at white space; env -S carries them whole
};

struct TerminalStyle {
  const char* name;
  // Options for a process of its own: one that hands its work to a running instance passes
  // on neither this program's environment (QV_COM1, ...) nor, for some, the words whole.
  QStringList own;
  QStringList size;  // options for a window of 80 by 25 characters
  QStringList run;   // options that come before the program and its words
  Words words;
};

// terminator and qterminal take no size in characters (terminator's --geometry is in pixels)
// and ignore the downloader's request to grow: it tells the user to enlarge the window.
const TerminalStyle Styles[] = {
    {"xterm", {}, {"-geometry", "80x25"}, {"-e"}, Words::Separate},
    {"uxterm", {}, {"-geometry", "80x25"}, {"-e"}, Words::Separate},
    {"lxterm", {}, {"-geometry", "80x25"}, {"-e"}, Words::Separate},
    {"koi8rxterm", {}, {"-geometry", "80x25"}, {"-e"}, Words::Separate},
    {"gnome-terminal", {}, {"--geometry=80x25"}, {"--"}, Words::Separate},
    {"konsole", {}, {"-p", "TerminalColumns=80", "-p", "TerminalRows=25"}, {"-e"}, Words::Separate},
    {"xfce4-terminal", {}, {"--geometry=80x25"}, {"-x"}, Words::Separate},
    {"mate-terminal", {}, {"--geometry=80x25"}, {"-x"}, Words::Separate},
    {"lxterminal", {"--no-remote"}, {"--geometry=80x25"}, {"-e"}, Words::Separate},
    {"tilix", {"--new-process"}, {"--geometry=80x25"}, {"-e"}, Words::ShellString},
    {"sakura", {}, {"-c", "80", "-r", "25"}, {"-x"}, Words::ShellString},
    {"terminator", {"-u"}, {}, {"-x"}, Words::Separate},
    {"qterminal", {}, {}, {"-e"}, Words::Split},
    {"kitty",
     {},
     {"-o", "initial_window_width=80c", "-o", "initial_window_height=25c", "-o",
      "remember_window_size=no"},
     {},
     Words::Separate},
    {"alacritty",
     {},
     {"-o", "window.dimensions.columns=80", "-o", "window.dimensions.lines=25"},
     {"-e"},
     Words::Separate},
};

const TerminalStyle* StyleOf(const QString& name) {
  for (const TerminalStyle& style : Styles)
    if (name == QLatin1String(style.name)) return &style;
  return nullptr;
}

constexpr int MaxLinks = 40;  // more is a loop

// The word in single quotes, each quote in it as '\''.
QString ShellQuoted(const QString& word) {
  return "'" + QString(word).replace("'", "'\\''") + "'";
}

// One argument that env -S splits into the words again, holding no white space itself: each
// word in double quotes with env's escapes, \_ between them. False, with the word, if one
// holds white space that env has no escape for.
bool EnvSplitArgument(const QStringList& words, QString& argument, QString& unwritable) {
  QStringList quoted;
  for (const QString& word : words) {
    QString text;
    for (const QChar c : word) {
      switch (c.unicode()) {
      case u'\\': text += "\\\\"; break;
      case u'"': text += "\\\""; break;
      case u'$': text += "\\$"; break;
      case u' ': text += "\\_"; break;
      case u'\t': text += "\\t"; break;
      case u'\n': text += "\\n"; break;
      case u'\r': text += "\\r"; break;
      case u'\v': text += "\\v"; break;
      case u'\f': text += "\\f"; break;
      default:
        if (c.isSpace()) {
          unwritable = word;
          return false;
        }
        text += c;
      }
    }
    quoted << '"' + text + '"';
  }
  argument = "-S" + quoted.join("\\_");
  return true;
}

// The program and its words for a terminal that splits what it runs at white space: env and
// one argument without white space, which env splits into the words again. env would take a
// program path holding "=" for a variable.
bool SplitProofWords(const QString& terminal, const QStringList& words, QStringList& arguments,
                     QString& reason) {
  const QString env = QStandardPaths::findExecutable("env");
  const auto holdsSpace = [](const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
  };
  if (env.isEmpty() || holdsSpace(env)) {
    reason = QString("%1 splits the words it runs at blanks, and env, which keeps them whole, "
                     "was not found on PATH; install coreutils, or name another terminal in "
                     "QV_TERMINAL.")
                 .arg(terminal);
    return false;
  }
  if (words.first().contains('=')) {
    reason = QString("%1 cannot run \"%2\": its path holds \"=\"; move the downloaders to another "
                     "folder, or name another terminal in QV_TERMINAL.")
                 .arg(terminal, words.first());
    return false;
  }
  QString argument, unwritable;
  if (!EnvSplitArgument(words, argument, unwritable)) {
    reason = QString("%1 splits the words it runs at white space, and \"%2\" holds a kind it "
                     "cannot be given; choose a name with plain blanks only, or name another "
                     "terminal in QV_TERMINAL.")
                 .arg(terminal, unwritable);
    return false;
  }
  arguments = {env, argument};
  return true;
}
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
  const QStringList command = QStringList{program} + words;
  const TerminalStyle* style = StyleOf(terminal.name);
  if (!style) {
    arguments = QStringList{"-e"} + command;  // what every x-terminal-emulator takes
    return true;
  }
  QStringList run;
  switch (style->words) {
  case Words::Separate:
    run = command;
    break;
  case Words::ShellString: {
    QStringList quoted;
    for (const QString& word : command) quoted << ShellQuoted(word);
    run = QStringList{quoted.join(' ')};
    break;
  }
  case Words::Split:
    if (!SplitProofWords(terminal.name, command, run, reason)) return false;
    break;
  }
  arguments = style->own + style->size + style->run + run;
  return true;
}
