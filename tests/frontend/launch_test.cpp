// The model, port and file dialogs and the start of the downloader.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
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
#include "winexec.h"

namespace {
// Records its arguments, one a line, in NAME.args beside itself.
const QByteArray RecordingProgram =
    "#!/bin/sh\n"
    "out=\"$(dirname \"$0\")/$(basename \"$0\").args\"\n"
    "printf '%s\\n' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n";

// Records its arguments too, then runs the command after -e, -x or --.
const QByteArray RecordingTerminal =
    RecordingProgram +
    "while [ $# -gt 0 ] && [ \"$1\" != -e ] && [ \"$1\" != -x ] && [ \"$1\" != -- ]; do shift; done\n"
    "shift\n"
    "exec \"$@\"\n";

void WriteProgram(const QString& path, const QByteArray& script) {
  WriteTestFile(path, script);
  QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Chooses a model in the modal dialog, with OK or Cancel.
std::shared_ptr<bool> ChooseModel(int model, bool ok) {
  return AnswerModal<TdlgVersion>([=](TdlgVersion* dialog) {
    QRadioButton* buttons[] = {dialog->rbt5170, dialog->rbt530, dialog->rbt270};
    buttons[model]->setChecked(true);
    (ok ? dialog->OKBtn : dialog->CancelBtn)->click();
  });
}

struct Box {
  QString caption, text;
  QMessageBox::StandardButtons buttons;
};

// Reads and closes the message box that comes up next.
std::shared_ptr<bool> ReadBox(Box& box) {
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
  void refusesWhatATerminalWouldSplit();
  void refusesAPathThatDoesNotFit();
  void readsTheCommandLineAsWindowsDoes_data();
  void readsTheCommandLineAsWindowsDoes();
  void limitsTypingButTakesABrowsedPath();
  void findsTheProgramBesideItselfFirst();

private:
  QStringList recorded(const QString& program) const;
  QTemporaryDir bin_;   // stand-in programs
  QTemporaryDir work_;  // current directory of the run
};

void LaunchTest::initTestCase() {
  QVERIFY(bin_.isValid() && work_.isValid());
  for (const char* name : {"qv_5170", "qv_530", "qv_270"})
    WriteProgram(bin_.filePath(name), RecordingProgram);
  WriteProgram(bin_.filePath("terminal"), RecordingTerminal);
  WriteProgram(bin_.filePath("xterm"), RecordingTerminal);
  qputenv("PATH", QFile::encodeName(bin_.path()) + ":" + qgetenv("PATH"));
  QVERIFY(QDir::setCurrent(work_.path()));
}

void LaunchTest::init() {
  qputenv("QV_TERMINAL", QFile::encodeName(bin_.filePath("terminal")));
  for (const QFileInfo& file : QDir(bin_.path()).entryInfoList({"*.args"}, QDir::Files))
    QFile::remove(file.filePath());
  StartUp();
}

void LaunchTest::cleanup() { DestroyForms(); }

QStringList LaunchTest::recorded(const QString& program) const {
  QFile file(bin_.filePath(program + ".args"));
  if (!file.open(QIODevice::ReadOnly)) return {"(not started)"};
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  lines.removeLast();
  return lines;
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
  QTest::newRow("no file name") << 1 << false << "" << "qv_530 0 " << QStringList{"0"};
  QTest::newRow("blank in the name") << 2 << true << "my rep.txt" << "qv_270 1 \"my rep.txt\""
                                     << QStringList{"1", "my rep.txt"};
  QTest::newRow("quotes and a backslash") << 0 << false << "a \"q\" b\\"
                                          << "qv_5170 0 \"a \\\"q\\\" b\\\\\""
                                          << QStringList{"0", "a \"q\" b\\"};
  QTest::newRow("semicolon") << 0 << false << "r;touch PWND" << "qv_5170 0 \"r;touch PWND\""
                             << QStringList{"0", "r;touch PWND"};
  QTest::newRow("substitution") << 0 << true << "`touch PWND`" << "qv_5170 1 \"`touch PWND`\""
                                << QStringList{"1", "`touch PWND`"};
  QTest::newRow("option-like") << 0 << false << "-e" << "qv_5170 0 -e" << QStringList{"0", "-e"};
}

void LaunchTest::launches() {
  QFETCH(int, model);
  QFETCH(bool, com2);
  QFETCH(QString, fileName);
  QFETCH(QString, commandLine);
  QFETCH(QStringList, arguments);
  const QStringList programs{"qv_5170", "qv_530", "qv_270"};
  const QString program = programs[qMax(model, 0)];

  if (model >= 0) {
    auto chosen = ChooseModel(model, true);
    Form1->Version1->trigger();
    QVERIFY(*chosen);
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
  QCOMPARE(CommandLineBuffer, commandLine.toUtf8());

  QTRY_COMPARE(recorded(program), arguments);
  QCOMPARE(recorded("terminal"), (QStringList{"-e", bin_.filePath(program)} + arguments));
  QVERIFY(!QFile::exists(work_.filePath("PWND")));
  QVERIFY(!QFile::exists(bin_.filePath("PWND")));
}

void LaunchTest::keepsTheChoicesOnCancel() {
  auto chosen = ChooseModel(1, false);
  Form1->Version1->trigger();
  QVERIFY(*chosen);
  QCOMPARE(DownloaderName, "qv_5170 ");
  QCOMPARE(Form1->lblProduct->text(), "QV-5170H");
  bool stillChosen = false;
  chosen = AnswerModal<TdlgVersion>([&](TdlgVersion* dialog) {
    stillChosen = dialog->rbt530->isChecked();
    dialog->CancelBtn->click();
  });
  Form1->Version1->trigger();
  QVERIFY(*chosen);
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

void LaunchTest::asksForAnEmptyChoice() {
  QFETCH(bool, noModel);
  QFETCH(QString, message);
  (noModel ? DownloaderName : PortArgument).clear();
  Form1->DownloadtoFile1->trigger();
  dlgDown->edtFileName->setText("REPORT.TXT");
  Box box;
  auto told = ReadBox(box);
  dlgDown->OKBtn->click();
  QVERIFY(*told);
  QCOMPARE(box.caption, "Information");
  QCOMPARE(box.text, message);
  QCOMPARE(box.buttons, QMessageBox::Ok);
  QVERIFY(dlgDown->isVisible());
  QVERIFY(CommandLine.isEmpty());
  QCOMPARE(recorded("terminal"), QStringList{"(not started)"});
}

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
  if (terminal == "garbage") WriteProgram(bin_.filePath(terminal), "\x01\x02 not a program");
  Form1->DownloadtoFile1->trigger();
  dlgDown->edtFileName->setText("REPORT.TXT");
  Box box;
  auto told = ReadBox(box);
  dlgDown->OKBtn->click();
  QVERIFY(*told);
  QCOMPARE(box.caption, "QV");
  QVERIFY2(box.text.startsWith(reason), qPrintable(box.text));
  QVERIFY(!dlgDown->isVisible());
}

void LaunchTest::givesEachTerminalItsOwnOptions_data() {
  QTest::addColumn<QString>("terminal");    // the stand-in terminal's file name
  QTest::addColumn<bool>("linked");         // behind x-terminal-emulator, else named by QV_TERMINAL
  QTest::addColumn<QString>("recordedBy");  // the program that runs
  QTest::addColumn<QStringList>("options");
  // Debian's alternatives: x-terminal-emulator -> /etc/alternatives/x-terminal-emulator -> ...
  QTest::newRow("lxterm behind x-terminal-emulator")
      << "lxterm" << true << "lxterm" << QStringList{"-geometry", "80x25", "-e"};
  QTest::newRow("gnome-terminal.wrapper behind x-terminal-emulator")
      << "gnome-terminal.wrapper" << true << "gnome-terminal"
      << QStringList{"--geometry=80x25", "--"};
  QTest::newRow("konsole behind x-terminal-emulator")
      << "konsole" << true << "konsole"
      << QStringList{"-p", "TerminalColumns=80", "-p", "TerminalRows=25", "-e"};
  QTest::newRow("xterm named by QV_TERMINAL")
      << "xterm" << false << "xterm" << QStringList{"-geometry", "80x25", "-e"};
  QTest::newRow("unknown terminal behind x-terminal-emulator")
      << "someterm" << true << "x-terminal-emulator" << QStringList{"-e"};
}

void LaunchTest::givesEachTerminalItsOwnOptions() {
  QFETCH(QString, terminal);
  QFETCH(bool, linked);
  QFETCH(QString, recordedBy);
  QFETCH(QStringList, options);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString bin = dir.filePath("bin"), alternatives = dir.filePath("alternatives");
  QVERIFY(QDir().mkpath(bin) && QDir().mkpath(alternatives));
  WriteProgram(bin + "/" + terminal, RecordingTerminal);
  if (terminal.endsWith(".wrapper")) WriteProgram(bin + "/" + recordedBy, RecordingTerminal);
  const QByteArray path = qgetenv("PATH");
  if (linked) {
    QVERIFY(QFile::link(bin + "/" + terminal, alternatives + "/x-terminal-emulator"));
    QVERIFY(QFile::link(alternatives + "/x-terminal-emulator", bin + "/x-terminal-emulator"));
    qunsetenv("QV_TERMINAL");
  } else {
    qputenv("QV_TERMINAL", QFile::encodeName(terminal));
  }
  qputenv("PATH", QFile::encodeName(bin) + ":" + path);

  Form1->DownloadtoFile1->trigger();
  dlgDown->edtFileName->setText("R.TXT");
  dlgDown->OKBtn->click();
  const auto recordedArgs = [](const QString& file) {
    QFile args(file);
    if (!args.open(QIODevice::ReadOnly)) return QStringList{"(not started)"};
    QStringList lines = QString::fromUtf8(args.readAll()).split('\n');
    lines.removeLast();
    return lines;
  };
  QTRY_COMPARE(recorded("qv_5170"), (QStringList{"0", "R.TXT"}));
  qputenv("PATH", path);
  const QStringList expected = options + QStringList{bin_.filePath("qv_5170"), "0", "R.TXT"};
  QCOMPARE(recordedArgs(bin + "/" + recordedBy + ".args"), expected);
}

void LaunchTest::refusesWhatATerminalWouldSplit() {
  qputenv("QV_TERMINAL", QFile::encodeName(bin_.filePath("qterminal")));
  WriteProgram(bin_.filePath("qterminal"), RecordingTerminal);
  Form1->DownloadtoFile1->trigger();
  dlgDown->edtFileName->setText("my rep.txt");
  Box box;
  auto told = ReadBox(box);
  dlgDown->OKBtn->click();
  QVERIFY(*told);
  QCOMPARE(box.caption, "QV");
  QVERIFY2(box.text.startsWith("Cannot start qv_5170: qterminal splits the words it runs at "
                               "blanks, and \"my rep.txt\" holds one"),
           qPrintable(box.text));
  QCOMPARE(recorded("qterminal"), QStringList{"(not started)"});

  dlgDown->edtFileName->setText("myrep.txt");  // no blank: it runs
  Form1->DownloadtoFile1->trigger();
  dlgDown->OKBtn->click();
  QTRY_COMPARE(recorded("qv_5170"), (QStringList{"0", "myrep.txt"}));
  QCOMPARE(recorded("qterminal"), (QStringList{"-e", bin_.filePath("qv_5170"), "0", "myrep.txt"}));
}

void LaunchTest::refusesAPathThatDoesNotFit() {
  Form1->DownloadtoFile1->trigger();
  QLineEdit* edit = dlgDown->edtFileName;
  // "qv_5170 0 " and a quoted path of 243 characters make 255; two more do not fit.
  const QString folder = work_.filePath("a folder");
  const QString longest = folder + "/" + QString(243 - folder.size() - 1, 'r');
  QCOMPARE(QString("qv_5170 0 \"" + longest + "\"").size(), 255);
  edit->setMaxLength(1000);  // as a browsed path
  edit->setText(longest + "xy");
  Box box;
  auto told = ReadBox(box);
  dlgDown->OKBtn->click();
  QVERIFY(*told);
  QCOMPARE(box.caption, "QV");
  QVERIFY2(box.text.startsWith("Cannot start qv_5170: the report file name is too long. The "
                               "command line holds at most 255 characters, and with this name "
                               "it needs 257;"),
           qPrintable(box.text));
  QVERIFY(dlgDown->isVisible());  // to shorten the name
  QVERIFY(CommandLine.isEmpty());
  QCOMPARE(recorded("terminal"), QStringList{"(not started)"});

  edit->setText(longest);
  dlgDown->OKBtn->click();
  QVERIFY(!dlgDown->isVisible());
  QTRY_COMPARE(recorded("qv_5170"), (QStringList{"0", longest}));
}

void LaunchTest::readsTheCommandLineAsWindowsDoes_data() {
  QTest::addColumn<QString>("commandLine");
  QTest::addColumn<QStringList>("words");
  QTest::newRow("blanks and tabs") << " a \t b  " << QStringList{"a", "b"};
  QTest::newRow("quoted group") << "a \"b c\"d e" << QStringList{"a", "b cd", "e"};
  QTest::newRow("backslashes without a quote") << "a\\\\b c\\" << QStringList{"a\\\\b", "c\\"};
  QTest::newRow("escaped quote") << "a\\\"b" << QStringList{"a\"b"};
  QTest::newRow("backslash pair, then a quote") << "\"a\\\\\" b" << QStringList{"a\\", "b"};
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
    if (word.isEmpty()) continue;
    QCOMPARE(SplitCommandLine("p " + QuotedWord(word) + " q"), (QStringList{"p", word, "q"}));
  }
}

void LaunchTest::limitsTypingButTakesABrowsedPath() {
  Form1->DownloadtoFile1->trigger();
  QLineEdit* edit = dlgDown->edtFileName;
  QTest::keyClicks(edit, "ABCDEFGH.TXTMORE");
  QCOMPARE(edit->text(), "ABCDEFGH.TXT");

  // Browse puts in a whole path, and the downloader gets all of it.
  const QString path = work_.filePath("a folder with a long name/the report of today.txt");
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  auto chosen = ChooseFile(path);
  dlgDown->btnBrowse->click();
  QVERIFY(*chosen);
  QCOMPARE(edit->text(), path);
  dlgDown->OKBtn->click();
  QCOMPARE(CommandLine, "qv_5170 0 \"" + path + "\"");
  QCOMPARE(CommandLineBuffer, CommandLine.toUtf8());
  QTRY_COMPARE(recorded("qv_5170"), (QStringList{"0", path}));

  // Typing may shorten the path but not lengthen it.
  Form1->DownloadtoFile1->trigger();
  edit->end(false);
  QTest::keyClicks(edit, "X");
  QCOMPARE(edit->text(), path);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QCOMPARE(edit->text(), path.chopped(1));
  QTest::keyClicks(edit, "t");
  QCOMPARE(edit->text(), path.chopped(1));
}

void LaunchTest::findsTheProgramBesideItselfFirst() {
  const QString name = QString("qv_beside_%1").arg(QCoreApplication::applicationPid());
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
  WriteProgram(bin_.filePath(name), RecordingProgram);
  QCOMPARE(FindProgram(name), bin_.filePath(name));
  WriteProgram(beside, RecordingProgram);
  const QString found = FindProgram(name);
  QFile::remove(beside);
  QCOMPARE(found, beside);
  QCOMPARE(FindProgram("qv_nowhere"), QString());
}

QTEST_MAIN(LaunchTest)
#include "launch_test.moc"
