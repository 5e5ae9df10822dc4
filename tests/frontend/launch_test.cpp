// The model, port and file dialogs and the start of the downloader.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "choices.h"
#include "command_line.h"
#include "dlg_down.h"
#include "dlg_port.h"
#include "dlg_version.h"
#include "form1.h"
#include "forms.h"
#include "modal.h"
#include "report_file.h"
#include "terminals.h"
#include "winexec.h"

namespace {
// Records its arguments, each ended by a NUL, in NAME.args beside itself.
const QByteArray RecordingProgram =
    "#!/bin/sh\n"
    "out=\"$(dirname \"$0\")/$(basename \"$0\").args\"\n"
    "printf '%s\\0' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n";

// How a stand-in terminal runs what follows its options, as the real one would.
enum class Runs { Words, ShellString, SplitAtWhiteSpace };

// A terminal that records its arguments too, skips its first `options`, runs the rest and
// then leaves NAME.done beside itself, whatever became of the run.
QByteArray StandInTerminal(int options, Runs runs = Runs::Words) {
  // Runs picks the entry by its number, so the order here has to be that of the enumerators. Words
  // runs the remaining arguments untouched, ShellString hands the first of them to the shell to
  // parse, and SplitAtWhiteSpace joins them and cuts them anew at the characters in IFS. set -f
  // keeps a name such as *.txt from being expanded during that cut.
  const QByteArray run[] = {
      "\"$@\"\n",
      "eval \"$1\"\n",
      "set -f\nIFS=' \t\n\r\v\f'\nset -- $*\n\"$@\"\n",
  };
  // The arguments are recorded before the shift, so the record holds the options as well. The
  // .done file is made on a line of its own, after the run has ended and whatever its exit status,
  // so once it exists the downloader's record is complete too.
  return RecordingProgram + "shift " + QByteArray::number(options) + "\n" + run[int(runs)] +
         ": > \"$(dirname \"$0\")/$(basename \"$0\").done\"\n";
}

// Waits for the stand-in terminal to finish its run; at once false if the launch was refused
// or failed, as nothing then runs.
bool Finished(const QString& terminal) {
  // The launcher does not wait for the terminal, so the end of the run can only be seen from this
  // file.
  const QString done = terminal + ".done";
  // The wait ends on either event and its result does not tell which, so the file is looked for
  // once more. A dialog that nobody expected thus gives false at once instead of after 30 seconds.
  return QTest::qWaitFor(
             [&] { return QFile::exists(done) || !UnexpectedDialogs().isEmpty(); }, 30000) &&
         QFile::exists(done);
}

// Chooses a model in the modal dialog, with OK or Cancel.
std::unique_ptr<ModalAnswer> ChooseModel(int model, bool ok) {
  // Call this before the action that opens the dialog, because a modal dialog holds its caller
  // until it is closed. The lambda runs after this function has returned, so it captures model and
  // ok by value.
  return AnswerModal<TdlgVersion>([=](TdlgVersion* dialog) {
    // The order is that of the programs and products lists in launches(): 0 is the QV-5170H, 1 the
    // QV-530H and 2 the QV-270H.
    QRadioButton* buttons[] = {dialog->rbt5170, dialog->rbt530, dialog->rbt270};
    buttons[model]->setChecked(true);
    (ok ? dialog->OKBtn : dialog->CancelBtn)->click();
  });
}

// A copy of what a message box showed, for checks made after the box itself is closed.
struct Box {
  QString caption, text;
  QMessageBox::StandardButtons buttons;
};

// Reads and closes the message box that comes up next.
std::unique_ptr<ModalAnswer> ReadBox(Box& box) {
  // box is captured by reference and filled in only when a message box comes up. The caller must
  // keep it alive until then, and should check answered() before it reads the fields.
  return AnswerModal<QMessageBox>([&box](QMessageBox* shown) {
    box = {shown->windowTitle(), shown->text(), shown->standardButtons()};
    shown->accept();
  });
}
}  // namespace

class LaunchTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();

  void launches_data();
  void launches();
  void keepsTheChoicesOnCancel();
  void asksForAnEmptyChoice_data();
  void asksForAnEmptyChoice();
  void reportsAProgramThatCannotStart_data();
  void reportsAProgramThatCannotStart();
  void givesEachTerminalItsOwnOptions_data();
  void givesEachTerminalItsOwnOptions();
  void keepsAwkwardWordsWhole_data();
  void keepsAwkwardWordsWhole();
  void refusesWhatQterminalCannotBeGiven();
  void refusesAPathThatDoesNotFit();
  void readsTheCommandLineAsWindowsDoes_data();
  void readsTheCommandLineAsWindowsDoes();
  void limitsTypingButTakesABrowsedPath();
  void findsTheProgramBesideItselfFirst();

private:
  // For a program that left no record the tests expect the single word "(not started)", so a
  // launch that must not happen can be compared like any other.
  QStringList recorded(const QString& program) const { return Recorded(bin_.filePath(program + ".args")); }
  bool finished(const QString& terminal) const { return Finished(bin_.filePath(terminal)); }
  QTemporaryDir bin_;   // stand-in programs
  QTemporaryDir work_;  // current directory of the run
};

void LaunchTest::initTestCase() {
  QVERIFY(bin_.isValid() && work_.isValid());
  for (const char* name : {"qv_5170", "qv_530", "qv_270"})
    WriteProgram(bin_.filePath(name), RecordingProgram);
  // It skips one option, the "-e" that a terminal of unknown name is given.
  WriteProgram(bin_.filePath("terminal"), StandInTerminal(1));
  // The three options skipped are "-geometry", "80x25" and "-e".
  WriteProgram(bin_.filePath("xterm"), StandInTerminal(3));  // never a real one
  qputenv("PATH", QFile::encodeName(bin_.path()) + ":" + qgetenv("PATH"));
  // A file name that a shell took for a command would create PWND here, where launches() looks for
  // it.
  QVERIFY(QDir::setCurrent(work_.path()));
}

void LaunchTest::init() {
  // Some tests point this variable elsewhere or unset it, so it is set again for each row.
  qputenv("QV_TERMINAL", QFile::encodeName(bin_.filePath("terminal")));
  // A .done file left by the row before would end the next wait at once, and an old .args file
  // could pass for a new record.
  for (const QFileInfo& file : QDir(bin_.path()).entryInfoList({"*.args", "*.done"}, QDir::Files))
    QFile::remove(file.filePath());
  // The tests count on the state after this call: model 0, COM1 and an empty CommandLine.
  StartUp();
}

// Qt Test calls this after a failed test as well, so the forms never live on into the next row.
void LaunchTest::cleanup() {
  DestroyForms();
  QV_VERIFY_NO_UNEXPECTED_DIALOG();
}

void LaunchTest::launches_data() {
  QTest::addColumn<int>("model");  // -1: the default
  QTest::addColumn<bool>("com2");
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("commandLine");
  QTest::addColumn<QStringList>("arguments");
  QTest::newRow("defaults") << -1 << false << "REPORT.TXT" << "qv_5170 0 REPORT.TXT"
                            << QStringList{"0", "REPORT.TXT"};
  QTest::newRow("QV-270H on COM2") << 2 << true << "NAME" << "qv_270 1 NAME"
                                   << QStringList{"1", "NAME"};
  // With no name the command line still ends in the blank after the port, and the program gets one
  // argument, not a second empty one.
  QTest::newRow("no file name") << 1 << false << "" << "qv_530 0 " << QStringList{"0"};
  QTest::newRow("blank in the name") << 2 << true << "my rep.txt" << "qv_270 1 \"my rep.txt\""
                                     << QStringList{"1", "my rep.txt"};
  // Each quote in the name gets a backslash, and the backslash at the end is doubled. Left single,
  // it would escape the closing quote and the word would run on.
  QTest::newRow("quotes and a backslash") << 0 << false << "a \"q\" b\\"
                                          << "qv_5170 0 \"a \\\"q\\\" b\\\\\""
                                          << QStringList{"0", "a \"q\" b\\"};
  // In this row and the next a shell that read the name unquoted would run touch and leave a PWND
  // file.
  QTest::newRow("semicolon") << 0 << false << "r;touch PWND" << "qv_5170 0 \"r;touch PWND\""
                             << QStringList{"0", "r;touch PWND"};
  QTest::newRow("substitution") << 0 << true << "`touch PWND`" << "qv_5170 1 \"`touch PWND`\""
                                << QStringList{"1", "`touch PWND`"};
  // The name is the same as the terminal's own option, and has to arrive as a plain word after the
  // program.
  QTest::newRow("option-like") << 0 << false << "-e" << "qv_5170 0 -e" << QStringList{"0", "-e"};
}

void LaunchTest::launches() {
  QFETCH(int, model);
  QFETCH(bool, com2);
  QFETCH(QString, fileName);
  QFETCH(QString, commandLine);
  QFETCH(QStringList, arguments);
  const QStringList programs{"qv_5170", "qv_530", "qv_270"};
  // The default, -1, becomes index 0, so a row without a choice expects qv_5170 and QV-5170H.
  const QString program = programs[qMax(model, 0)];

  if (model >= 0) {
    // The answer is set up first, as the trigger on the next line returns only when the dialog has
    // been closed.
    auto chosen = ChooseModel(model, true);
    Form1->Version1->trigger();
    QVERIFY(chosen->answered());
  }
  if (com2) {
    Form1->SerialPort1->trigger();
    QVERIFY(dlgPort->isVisible());  // modeless: the trigger has returned
    dlgPort->rbtCom2->setChecked(true);
    dlgPort->OKBtn->click();
    QVERIFY(!dlgPort->isVisible());
  }
  const QStringList products{"QV-5170H", "QV-530H", "QV-270H"};
  QCOMPARE(Form1->lblProduct->text(), products[qMax(model, 0)]);
  QCOMPARE(Form1->lblVersion->text(), "V1.4");
  QCOMPARE(Form1->lblPort->text(), com2 ? "COM2" : "COM1");

  Form1->DownloadtoFile1->trigger();
  QVERIFY(dlgDown->isVisible());
  dlgDown->edtFileName->setText(fileName);
  dlgDown->OKBtn->click();
  QVERIFY(!dlgDown->isVisible());
  QCOMPARE(CommandLine, commandLine);
  // The buffer holds the same text as UTF-8 bytes, so both are checked.
  QCOMPARE(CommandLineBuffer, commandLine.toUtf8());

  // The records are written by other processes and can be read only after this wait.
  QVERIFY(finished("terminal"));
  QCOMPARE(recorded(program), arguments);
  // The terminal gets the program's full path and each argument as a word of its own, not the
  // command line as one string.
  QCOMPARE(recorded("terminal"), (QStringList{"-e", bin_.filePath(program)} + arguments));
  // PWND would appear in the current directory or beside the programs, depending on where a shell
  // ran, so both places are checked.
  QVERIFY(!QFile::exists(work_.filePath("PWND")));
  QVERIFY(!QFile::exists(bin_.filePath("PWND")));
}

// Cancel leaves the settings and the labels as they were, but each dialog keeps what was picked or
// typed in it and shows that when opened again.
void LaunchTest::keepsTheChoicesOnCancel() {
  auto chosen = ChooseModel(1, false);
  Form1->Version1->trigger();
  QVERIFY(chosen->answered());
  // The name carries its own blank, as PortArgument does, so the parts only need joining: "qv_5170
  // " and "0 " and "NAME" make "qv_5170 0 NAME".
  QCOMPARE(DownloaderName, "qv_5170 ");
  QCOMPARE(Form1->lblProduct->text(), "QV-5170H");
  bool stillChosen = false;
  // The second visit only reads the button and cancels again. stillChosen is written through a
  // reference while the trigger below is running.
  chosen = AnswerModal<TdlgVersion>([&](TdlgVersion* dialog) {
    stillChosen = dialog->rbt530->isChecked();
    dialog->CancelBtn->click();
  });
  Form1->Version1->trigger();
  QVERIFY(chosen->answered());
  QVERIFY(stillChosen);

  Form1->SerialPort1->trigger();
  dlgPort->rbtCom2->setChecked(true);
  dlgPort->CancelBtn->click();
  QVERIFY(!dlgPort->isVisible());
  QCOMPARE(PortArgument, "0 ");
  QCOMPARE(Form1->lblPort->text(), "COM1");
  Form1->SerialPort1->trigger();
  QVERIFY(dlgPort->rbtCom2->isChecked());

  Form1->DownloadtoFile1->trigger();
  dlgDown->edtFileName->setText("KEPT.TXT");
  dlgDown->CancelBtn->click();
  QVERIFY(!dlgDown->isVisible());
  Form1->DownloadtoFile1->trigger();
  QCOMPARE(dlgDown->edtFileName->text(), "KEPT.TXT");
  QVERIFY(CommandLine.isEmpty());
}

void LaunchTest::asksForAnEmptyChoice_data() {
  QTest::addColumn<bool>("noModel");
  QTest::addColumn<QString>("message");
  QTest::newRow("model") << true << "버젼을 지정하여 주십시요.";
  QTest::newRow("port") << false << "포트를 지정하여 주십시요.";
}

// Empties one of the two strings that the command line is made of, then presses OK. The program
// must ask for the missing choice, start nothing and leave the dialog open.
void LaunchTest::asksForAnEmptyChoice() {
  QFETCH(bool, noModel);
  QFETCH(QString, message);
  (noModel ? DownloaderName : PortArgument).clear();
  Form1->DownloadtoFile1->trigger();
  dlgDown->edtFileName->setText("REPORT.TXT");
  Box box;
  auto told = ReadBox(box);
  dlgDown->OKBtn->click();
  QVERIFY(told->answered());
  QCOMPARE(box.caption, "Information");
  QCOMPARE(box.text, message);
  QCOMPARE(box.buttons, QMessageBox::Ok);
  QVERIFY(dlgDown->isVisible());
  QVERIFY(CommandLine.isEmpty());
  QCOMPARE(recorded("terminal"), QStringList{"(not started)"});
}

// The reasons are only the beginnings of the messages, since what follows can depend on the
// machine, such as the directories searched.
void LaunchTest::reportsAProgramThatCannotStart_data() {
  QTest::addColumn<QString>("downloader");
  QTest::addColumn<QString>("terminal");
  QTest::addColumn<QString>("reason");
  QTest::newRow("no downloader") << "qv_none " << "terminal"
                                 << "Cannot start qv_none: there is no such program in ";
  QTest::newRow("no terminal") << "qv_270 " << "/nonexistent/terminal"
                               << "Cannot start qv_270: the terminal program "
                                  "\"/nonexistent/terminal\" named by QV_TERMINAL was not found.";
  QTest::newRow("terminal cannot run") << "qv_270 " << "garbage"
                                       << "Cannot start qv_270 in the terminal ";
}

void LaunchTest::reportsAProgramThatCannotStart() {
  QFETCH(QString, downloader);
  QFETCH(QString, terminal);
  QFETCH(QString, reason);
  DownloaderName = downloader;
  qputenv("QV_TERMINAL", QFile::encodeName(terminal.startsWith('/') ? terminal : bin_.filePath(terminal)));
  // This file is found like a real terminal but fails when it is started, which is a different
  // message from the one for a missing terminal.
  if (terminal == "garbage") WriteProgram(bin_.filePath(terminal), "\x01\x02 not a program");
  Form1->DownloadtoFile1->trigger();
  dlgDown->edtFileName->setText("REPORT.TXT");
  Box box;
  auto told = ReadBox(box);
  dlgDown->OKBtn->click();
  QVERIFY(told->answered());
  QCOMPARE(box.caption, "QV");
  QVERIFY2(box.text.startsWith(reason), qPrintable(box.text));
  // Here the dialog has closed, unlike after an empty choice or a name that is too long, where it
  // stays open for a correction.
  QVERIFY(!dlgDown->isVisible());
}

void LaunchTest::givesEachTerminalItsOwnOptions_data() {
  QTest::addColumn<QString>("terminal");    // the stand-in terminal's file name
  QTest::addColumn<bool>("linked");         // behind x-terminal-emulator, else named by QV_TERMINAL
  QTest::addColumn<QString>("recordedBy");  // the program that runs
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<int>("runs");            // how the terminal takes what follows
  QTest::addColumn<QStringList>("command");  // PROGRAM and ENV stand for their paths
  // The column holds an int, so the enumerators are converted here and turned back with Runs(runs)
  // in the test.
  const int words = int(Runs::Words), shell = int(Runs::ShellString),
            split = int(Runs::SplitAtWhiteSpace);
  // The three forms in which the same command can reach a terminal: as separate words, as one
  // string quoted for a shell, or as one word without white space for env to take apart.
  const QStringList separate{"PROGRAM", "0", "my rep.txt"};
  const QStringList quoted{"'PROGRAM' '0' 'my rep.txt'"};
  // Outside quotes env -S reads \_ as a break between words, and inside double quotes as a blank.
  // So "0"\_"my\_rep.txt" becomes the two words 0 and my rep.txt, while the argument itself has no
  // white space at which the terminal could cut it.
  const QStringList forEnv{"ENV", "-S\"PROGRAM\"\\_\"0\"\\_\"my\\_rep.txt\""};
  // Debian's alternatives: x-terminal-emulator -> /etc/alternatives/x-terminal-emulator -> ...
  QTest::newRow("lxterm behind x-terminal-emulator")
      << "lxterm" << true << "lxterm" << QStringList{"-geometry", "80x25", "-e"} << words
      << separate;
  // The link leads to a wrapper, but the program it wraps is to be started directly, with that
  // program's own options, so the record is expected under gnome-terminal.
  QTest::newRow("gnome-terminal.wrapper behind x-terminal-emulator")
      << "gnome-terminal.wrapper" << true << "gnome-terminal"
      << QStringList{"--geometry=80x25", "--"} << words << separate;
  QTest::newRow("konsole behind x-terminal-emulator")
      << "konsole" << true << "konsole"
      << QStringList{"-p", "TerminalColumns=80", "-p", "TerminalRows=25", "-e"} << words
      << separate;
  QTest::newRow("xterm named by QV_TERMINAL")
      << "xterm" << false << "xterm" << QStringList{"-geometry", "80x25", "-e"} << words
      << separate;
  QTest::newRow("xfce4-terminal named by QV_TERMINAL")
      << "xfce4-terminal" << false << "xfce4-terminal" << QStringList{"--geometry=80x25", "-x"}
      << words << separate;
  QTest::newRow("mate-terminal named by QV_TERMINAL")
      << "mate-terminal" << false << "mate-terminal" << QStringList{"--geometry=80x25", "-x"}
      << words << separate;
  QTest::newRow("kitty named by QV_TERMINAL")
      << "kitty" << false << "kitty"
      << QStringList{"-o", "initial_window_width=80c", "-o", "initial_window_height=25c", "-o",
                     "remember_window_size=no"}
      << words << separate;
  QTest::newRow("alacritty named by QV_TERMINAL")
      << "alacritty" << false << "alacritty"
      << QStringList{"-o", "window.dimensions.columns=80", "-o", "window.dimensions.lines=25", "-e"}
      << words << separate;
  // A running lxterminal, tilix or terminator would take over the window and drop the
  // environment; terminator's would also split the words.
  QTest::newRow("lxterminal behind x-terminal-emulator")
      << "lxterminal" << true << "lxterminal"
      << QStringList{"--no-remote", "--geometry=80x25", "-e"} << words << separate;
  QTest::newRow("tilix.wrapper behind x-terminal-emulator")
      << "tilix.wrapper" << true << "tilix"
      << QStringList{"--new-process", "--geometry=80x25", "-e"} << shell << quoted;
  QTest::newRow("sakura behind x-terminal-emulator")
      << "sakura" << true << "sakura" << QStringList{"-c", "80", "-r", "25", "-x"} << shell
      << quoted;
  QTest::newRow("terminator behind x-terminal-emulator")
      << "terminator" << true << "terminator" << QStringList{"-u", "-x"} << words << separate;
  QTest::newRow("qterminal behind x-terminal-emulator")
      << "qterminal" << true << "qterminal" << QStringList{"-e"} << split << forEnv;
  // A terminal that is not recognised is started by the name of the link, so its record is called
  // x-terminal-emulator.args, and it gets no size, only "-e".
  QTest::newRow("unknown terminal behind x-terminal-emulator")
      << "someterm" << true << "x-terminal-emulator" << QStringList{"-e"} << words << separate;
}

void LaunchTest::givesEachTerminalItsOwnOptions() {
  QFETCH(QString, terminal);
  QFETCH(bool, linked);
  QFETCH(QString, recordedBy);
  QFETCH(QStringList, options);
  QFETCH(int, runs);
  QFETCH(QStringList, command);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString bin = dir.filePath("bin"), alternatives = dir.filePath("alternatives");
  QVERIFY(QDir().mkpath(bin) && QDir().mkpath(alternatives));
  const QByteArray standIn = StandInTerminal(int(options.size()), Runs(runs));
  WriteProgram(bin + "/" + terminal, standIn);
  // Both the wrapper and the wrapped program can run and record, so the name of the record shows
  // which of them was started.
  if (terminal.endsWith(".wrapper")) WriteProgram(bin + "/" + recordedBy, standIn);
  const QByteArray path = qgetenv("PATH");
  if (linked) {
    // Two links in a row, so the terminal's real name comes out only if the whole chain is
    // followed.
    QVERIFY(QFile::link(bin + "/" + terminal, alternatives + "/x-terminal-emulator"));
    QVERIFY(QFile::link(alternatives + "/x-terminal-emulator", bin + "/x-terminal-emulator"));
    qunsetenv("QV_TERMINAL");
  } else {
    // This is a bare name, to be found through the PATH set below.
    qputenv("QV_TERMINAL", QFile::encodeName(terminal));
  }
  qputenv("PATH", QFile::encodeName(bin) + ":" + path);

  Form1->DownloadtoFile1->trigger();
  dlgDown->edtFileName->setText("my rep.txt");
  dlgDown->OKBtn->click();
  const bool ran = Finished(bin + "/" + recordedBy);
  // PATH is put back before the first check, because a failed QVERIFY leaves the function and the
  // later tests would inherit the changed value.
  qputenv("PATH", path);
  QVERIFY(ran);
  QCOMPARE(recorded("qv_5170"), (QStringList{"0", "my rep.txt"}));
  // The paths are known only at run time. The replacement also works inside a longer string, as in
  // the quoted and env forms.
  command.replaceInStrings("PROGRAM", bin_.filePath("qv_5170"));
  command.replaceInStrings("ENV", QStandardPaths::findExecutable("env"));
  QCOMPARE(Recorded(bin + "/" + recordedBy + ".args"), options + command);
}

void LaunchTest::keepsAwkwardWordsWhole_data() {
  QTest::addColumn<QString>("terminal");
  QTest::addColumn<int>("options");  // before the words
  QTest::addColumn<int>("runs");
  QTest::newRow("xterm") << "xterm" << 3 << int(Runs::Words);
  QTest::newRow("lxterminal") << "lxterminal" << 3 << int(Runs::Words);
  QTest::newRow("tilix") << "tilix" << 3 << int(Runs::ShellString);
  QTest::newRow("sakura") << "sakura" << 5 << int(Runs::ShellString);
  QTest::newRow("terminator") << "terminator" << 2 << int(Runs::Words);
  QTest::newRow("qterminal") << "qterminal" << 1 << int(Runs::SplitAtWhiteSpace);
  QTest::newRow("unknown terminal") << "someterm" << 1 << int(Runs::Words);
}

void LaunchTest::keepsAwkwardWordsWhole() {
  QFETCH(QString, terminal);
  QFETCH(int, options);
  QFETCH(int, runs);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString standIn = dir.filePath(terminal), program = dir.filePath("qv_5170");
  WriteProgram(standIn, StandInTerminal(options, Runs(runs)));
  WriteProgram(program, RecordingProgram);
  const QStringList names{
      "my rep.txt",
      "it's \"quoted\" $HOME `touch PWND` $(touch PWND) \\ back\\",
      "tab\tnew\nline\rcr\vvt\fff",
      "  two  blanks  ",
      "*.txt ~ #x ; & | < >",
      "-e --geometry=1x1",
      "",
      "é ü 한글",
  };
  for (const QString& name : names) {
    const QStringList words{"0", name};
    QStringList arguments;
    QString reason;
    QVERIFY2(TerminalArguments(ResolveTerminal(standIn), program, words, arguments, reason),
             qPrintable(reason));
    // Without this a run that never reached the program would be judged by the record of the name
    // before.
    QFile::remove(program + ".args");
    QFile::remove(standIn + ".done");
    QProcess run;
    run.setWorkingDirectory(dir.path());
    run.start(standIn, arguments);
    QVERIFY(run.waitForFinished(30000));
    QVERIFY(QFile::exists(standIn + ".done"));
    const QStringList recorded = Recorded(program + ".args");
    QVERIFY2(recorded == words, qPrintable(QString("\"%1\" came as \"%2\"")
                                               .arg(words.join("\" \""), recorded.join("\" \""))));
  }
  // The second name would create this file if a shell expanded it, as the runs have this directory
  // as their current one.
  QVERIFY(!QFile::exists(dir.filePath("PWND")));
}

void LaunchTest::refusesWhatQterminalCannotBeGiven() {
  qputenv("QV_TERMINAL", QFile::encodeName(bin_.filePath("qterminal")));
  WriteProgram(bin_.filePath("qterminal"), StandInTerminal(1, Runs::SplitAtWhiteSpace));
  Form1->DownloadtoFile1->trigger();
  // A no-break space is white space to Unicode but not an ordinary blank, so the env form used for
  // "my rep.txt" is not offered for it.
  const QString name = QString("my") + QChar(QChar::Nbsp) + "rep.txt";
  dlgDown->edtFileName->setText(name);
  Box box;
  auto told = ReadBox(box);
  dlgDown->OKBtn->click();
  QVERIFY(told->answered());
  QCOMPARE(box.caption, "QV");
  QVERIFY2(box.text.startsWith("Cannot start qv_5170: qterminal splits the words it runs at "
                               "white space, and \"" + name + "\" holds a kind it cannot be "
                               "given;"),
           qPrintable(box.text));
  QCOMPARE(recorded("qterminal"), QStringList{"(not started)"});

  // env, which keeps the words whole, would take a program path with "=" for a variable.
  QStringList arguments;
  QString reason;
  // The terminal is given directly as its path and its kind, and nothing is started: the refusal
  // comes from building the arguments.
  QVERIFY(!TerminalArguments({bin_.filePath("qterminal"), "qterminal"}, "/opt/a=b/qv_5170",
                             {"0", "R.TXT"}, arguments, reason));
  QVERIFY2(reason.startsWith("qterminal cannot run \"/opt/a=b/qv_5170\": its path holds \"=\";"),
           qPrintable(reason));
}

void LaunchTest::refusesAPathThatDoesNotFit() {
  Form1->DownloadtoFile1->trigger();
  QLineEdit* edit = dlgDown->edtFileName;
  // "qv_5170 0 " and a quoted path of 243 characters make 255; two more do not fit.
  const QString folder = work_.filePath("a folder");
  // The folder, one slash and the filler add up to 243 characters whatever the length of the
  // temporary path. The blank in the folder's name makes sure that the path gets quoted.
  const QString longest = folder + "/" + QString(243 - folder.size() - 1, 'r');
  // "qv_5170 0 " has 10 characters and the quotes add 2, so 10 + 2 + 243 = 255.
  QCOMPARE(QString("qv_5170 0 \"" + longest + "\"").size(), 255);
  // QLineEdit cuts text set by the program to its maximum length too, so the limit for typing has
  // to be raised first.
  edit->setMaxLength(1000);  // as a browsed path
  edit->setText(longest + "xy");
  Box box;
  auto told = ReadBox(box);
  dlgDown->OKBtn->click();
  QVERIFY(told->answered());
  QCOMPARE(box.caption, "QV");
  QVERIFY2(box.text.startsWith("Cannot start qv_5170: the report file name is too long. The "
                               "command line holds at most 255 characters, and with this name "
                               "it needs 257;"),
           qPrintable(box.text));
  QVERIFY(dlgDown->isVisible());  // to shorten the name
  QVERIFY(CommandLine.isEmpty());
  QCOMPARE(recorded("terminal"), QStringList{"(not started)"});

  // The same open dialog takes the corrected name, and exactly 255 characters go through.
  edit->setText(longest);
  dlgDown->OKBtn->click();
  QVERIFY(!dlgDown->isVisible());
  QVERIFY(finished("terminal"));
  QCOMPARE(recorded("qv_5170"), (QStringList{"0", longest}));
}

void LaunchTest::readsTheCommandLineAsWindowsDoes_data() {
  QTest::addColumn<QString>("commandLine");
  QTest::addColumn<QStringList>("words");
  QTest::newRow("blanks and tabs") << " a \t b  " << QStringList{"a", "b"};
  // The closing quote does not end the word: the d right after it still belongs to "b c", and only
  // the next blank cuts.
  QTest::newRow("quoted group") << "a \"b c\"d e" << QStringList{"a", "b cd", "e"};
  // Backslashes are special only before a quote. Elsewhere each one stands for itself, so both
  // pairs and single ones stay.
  QTest::newRow("backslashes without a quote") << "a\\\\b c\\" << QStringList{"a\\\\b", "c\\"};
  QTest::newRow("escaped quote") << "a\\\"b" << QStringList{"a\"b"};
  // Two backslashes before a quote give one backslash, and the quote keeps its meaning and closes
  // the group.
  QTest::newRow("backslash pair, then a quote") << "\"a\\\\\" b" << QStringList{"a\\", "b"};
  // Inside a group two quotes in a row give one quote character, and the group goes on to the b.
  QTest::newRow("two quotes in a group") << "\"a\"\"b\"" << QStringList{"a\"b"};
  QTest::newRow("empty group") << "a \"\" b" << QStringList{"a", "", "b"};
  QTest::newRow("open group to the end") << "a \"b c" << QStringList{"a", "b c"};
}

void LaunchTest::readsTheCommandLineAsWindowsDoes() {
  QFETCH(QString, commandLine);
  QFETCH(QStringList, words);
  QCOMPARE(SplitCommandLine(commandLine), words);
  // Each word, quoted, comes back whole.
  for (const QString& word : words + QStringList{"x\\", "\\\"", "a b\\\\", "\t"}) {
    // An empty word is left out of the round trip, as an empty file name adds nothing to the
    // command line.
    if (word.isEmpty()) continue;
    // The neighbours p and q would show a quote that was left open or a word that was cut in two.
    QCOMPARE(SplitCommandLine("p " + QuotedWord(word) + " q"), (QStringList{"p", word, "q"}));
  }
}

void LaunchTest::limitsTypingButTakesABrowsedPath() {
  Form1->DownloadtoFile1->trigger();
  QLineEdit* edit = dlgDown->edtFileName;
  // Fifteen characters are typed and the first twelve stay, the length of an 8.3 name with its
  // dot.
  QTest::keyClicks(edit, "ABCDEFGH.TXTMORE");
  QCOMPARE(edit->text(), "ABCDEFGH.TXT");

  // Browse puts in a whole path, and the downloader gets all of it.
  const QString path = work_.filePath("a folder with a long name/the report of today.txt");
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  auto chosen = ChooseFile(path);
  dlgDown->btnBrowse->click();
  QVERIFY(chosen->answered());
  QCOMPARE(edit->text(), path);
  dlgDown->OKBtn->click();
  QCOMPARE(CommandLine, "qv_5170 0 \"" + path + "\"");
  QCOMPARE(CommandLineBuffer, CommandLine.toUtf8());
  QVERIFY(finished("terminal"));
  QCOMPARE(recorded("qv_5170"), (QStringList{"0", path}));

  // Typing may shorten the path but not lengthen it.
  Form1->DownloadtoFile1->trigger();
  // Puts the cursor at the end with nothing selected, so that the next key adds to the path
  // instead of replacing it.
  edit->end(false);
  QTest::keyClicks(edit, "X");
  QCOMPARE(edit->text(), path);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QCOMPARE(edit->text(), path.chopped(1));
  // The limit has followed the path down: after the Backspace even the character just removed is
  // not taken back.
  QTest::keyClicks(edit, "t");
  QCOMPARE(edit->text(), path.chopped(1));
}

void LaunchTest::findsTheProgramBesideItselfFirst() {
  // The process number keeps runs at the same time apart, since the file is written into the
  // directory of the test program, which they may share.
  const QString name = QString("qv_beside_%1").arg(QCoreApplication::applicationPid());
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
  WriteProgram(bin_.filePath(name), RecordingProgram);
  // With nothing beside the test program yet, the name is found through PATH.
  QCOMPARE(FindProgram(name), bin_.filePath(name));
  WriteProgram(beside, RecordingProgram);
  const QString found = FindProgram(name);
  // Removed before the comparison, as a failed QCOMPARE returns at once and would leave the file
  // behind.
  QFile::remove(beside);
  QCOMPARE(found, beside);
  QCOMPARE(FindProgram("qv_nowhere"), QString());
}

// The class is declared in a .cpp file, so the output of moc has to be included below it for the
// slots to be known to Qt.
QTEST_MAIN(LaunchTest)
#include "launch_test.moc"
