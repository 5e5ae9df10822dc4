// The real terminal programs installed here, each started as the launch starts it, on an X
// server of the test's own: the program gets its words whole, the environment, and a window
// of 80 by 25 where the terminal can be asked for one. A terminal that is not installed is
// skipped, and so is the whole test without Xvfb.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "report_file.h"
#include "terminals.h"

namespace {
// Stands in for the downloader: records its words, the terminal size it sees and QV_COM1,
// each ended by a NUL, in NAME.seen beside itself. A window may not have its size yet when
// the program starts (0 by 0, or a terminal's first 80 by 24), so it waits a little for the
// size in SIZE, or else for any size.
const QByteArray SizeRecorder =
    "#!/bin/sh\n"
    "i=0\n"
    "size=$(stty size)\n"
    "while [ $i -lt 100 ] &&\n"
    "      { [ \"$size\" = '0 0' ] || { [ -n \"$SIZE\" ] && [ \"$size\" != \"$SIZE\" ]; }; }; do\n"
    "  sleep 0.1; i=$((i + 1)); size=$(stty size)\n"
    "done\n"
    "out=\"$0.seen\"\n"
    "{ printf '%s\\0' \"$@\" \"$size\" \"$QV_COM1\"; } > \"$out.part\" && mv \"$out.part\" \"$out\"\n";

constexpr int StartTime = 30000;  // ms a terminal may take to run the program

// Ends the process if it still runs: asked first, killed after 5 s.
void Stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(5000)) process.kill();
  process.waitForFinished();
}
}  // namespace

class TerminalWindowTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void cleanupTestCase();
  void runsTheProgramInItsWindow_data();
  void runsTheProgramInItsWindow();

private:
  QProcess server_;
  QTemporaryDir home_;  // the terminals' settings stay here
  QProcessEnvironment environment_;
};

void TerminalWindowTest::initTestCase() {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) QSKIP("Xvfb is not installed");
  QVERIFY(home_.isValid());
  server_.setStandardErrorFile(QProcess::nullDevice());
  server_.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
  QVERIFY2(server_.waitForStarted(StartTime), qPrintable(server_.errorString()));
  QByteArray display;
  QVERIFY(QTest::qWaitFor(
      [&] {
        display += server_.readAllStandardOutput();
        return display.contains('\n') || server_.state() == QProcess::NotRunning;
      },
      StartTime));
  QVERIFY2(display.contains('\n'), "Xvfb named no display");

  environment_ = QProcessEnvironment::systemEnvironment();
  environment_.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
    environment_.remove(name);
  const QString home = home_.path();
  environment_.insert("HOME", home);
  environment_.insert("XDG_CONFIG_HOME", home + "/.config");
  environment_.insert("XDG_CACHE_HOME", home + "/.cache");
  environment_.insert("XDG_DATA_HOME", home + "/.local/share");
  environment_.insert("XDG_RUNTIME_DIR", home);
  environment_.insert("GSETTINGS_BACKEND", "memory");
  environment_.insert("NO_AT_BRIDGE", "1");
  environment_.insert("QV_COM1", "/dev/ttyUSB7");
}

void TerminalWindowTest::cleanupTestCase() { Stop(server_); }

void TerminalWindowTest::runsTheProgramInItsWindow_data() {
  QTest::addColumn<QString>("terminal");
  QTest::addColumn<bool>("sized");  // takes a size in characters
  QTest::newRow("xterm") << "xterm" << true;
  QTest::newRow("lxterminal") << "lxterminal" << true;
  QTest::newRow("tilix") << "tilix" << true;
  QTest::newRow("sakura") << "sakura" << true;
  QTest::newRow("terminator") << "terminator" << false;
  QTest::newRow("qterminal") << "qterminal" << false;
}

void TerminalWindowTest::runsTheProgramInItsWindow() {
  QFETCH(QString, terminal);
  QFETCH(bool, sized);
  const QString path = QStandardPaths::findExecutable(terminal);
  if (path.isEmpty()) QSKIP(qPrintable(terminal + " is not installed"));

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString program = dir.filePath("qv_5170"), seen = program + ".seen";
  WriteProgram(program, SizeRecorder);
  const QStringList words{"0", "my rep.txt"};
  QStringList arguments;
  QString reason;
  QVERIFY2(TerminalArguments(ResolveTerminal(path), program, words, arguments, reason),
           qPrintable(reason));

  QProcessEnvironment environment = environment_;
  if (sized) environment.insert("SIZE", "25 80");
  QString output;
  // terminator ends at start-up now and then on a busy machine (a process it looks at ends
  // meanwhile): one more try.
  for (int attempt = 0; attempt < 2 && !QFile::exists(seen); ++attempt) {
    QProcess window;
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(dir.path());
    window.setProcessChannelMode(QProcess::MergedChannels);
    window.start(path, arguments);
    QVERIFY2(window.waitForStarted(StartTime), qPrintable(window.errorString()));
    // A terminal that ends without running the program fails the attempt at once.
    static_cast<void>(QTest::qWaitFor(
        [&] { return QFile::exists(seen) || window.state() == QProcess::NotRunning; }, StartTime));
    Stop(window);
    output += QString::fromLocal8Bit(window.readAll());
  }
  QVERIFY2(QFile::exists(seen),
           qPrintable(terminal + " did not run the program: " + output.trimmed()));

  QStringList recorded = Recorded(seen);
  QCOMPARE(recorded.size(), words.size() + 2);
  const QString com1 = recorded.takeLast(), size = recorded.takeLast();
  QCOMPARE(recorded, words);
  QCOMPARE(com1, "/dev/ttyUSB7");
  if (sized)
    QCOMPARE(size, "25 80");
  else
    qInfo("%s opens a window of %s (rows, columns)", qPrintable(terminal), qPrintable(size));
}

QTEST_GUILESS_MAIN(TerminalWindowTest)
#include "terminal_window_test.moc"
