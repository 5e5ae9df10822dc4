// Front end benchmark: the time from starting QV_DOWN to its main window shown, and Open of a
// complete report into the nine pages. Prints the figures beside their goals; exits 1 if a run
// went wrong.
//
// Without a display it runs on Qt's offscreen platform; under an X server (xvfb-run) on xcb.

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QWindow>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "form1.h"
#include "forms.h"

extern char** environ;

namespace {

constexpr int Runs = 9;
const char* const StartUpMode = "--start-up";

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

// In the child: tells the parent on standard output once the main window has been exposed.
class ShownReporter : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      std::fputs("shown\n", stdout);
      std::fflush(stdout);
      std::_Exit(0);
    }
    return false;
  }
};

// The start-up of QV_DOWN (see frontend/qv_down.cpp), until the main window is exposed.
int StartUpChild(int argc, char** argv) {
  QApplication application(argc, argv);
  StartUp();
  ShownReporter reporter;
  Form1->winId();  // makes the window, so that its expose events can be watched
  Form1->windowHandle()->installEventFilter(&reporter);
  Form1->show();
  return application.exec();
}

// Milliseconds from spawning this program in start-up mode to its report of the window shown;
// cpu gets the child's processor time in milliseconds.
double TimeStartUp(const char* self, double& cpu) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  char* const arguments[] = {const_cast<char*>(self), const_cast<char*>(StartUpMode), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t child;
  const int failed = posix_spawn(&child, self, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (failed) throw std::runtime_error(std::string("cannot start itself: ") + std::strerror(failed));
  char line[16] = {};
  const ssize_t n = read(out[0], line, sizeof line - 1);
  const auto shown = std::chrono::steady_clock::now();
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  if (n <= 0 || std::strcmp(line, "shown\n") != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the start-up run ended without showing the main window");
  return std::chrono::duration<double, std::milli>(shown - start).count();
}

// Milliseconds of each Open of the report into the nine pages of one window.
std::vector<double> TimeOpen(const QString& report) {
  StartUp();
  std::vector<double> ms;
  for (int i = 0; i < Runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    const bool opened = Form1->OpenReportFile(report);
    ms.push_back(timer.nsecsElapsed() / 1e6);
    if (!opened) throw std::runtime_error("cannot open " + report.toStdString());
  }
  if (!Form1->Memo8->toPlainText().startsWith("   MMC90"))
    throw std::runtime_error("the report did not reach page MMC90-99");
  DestroyForms();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
      !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 2 && std::strcmp(argv[1], StartUpMode) == 0) return StartUpChild(argc, argv);
  try {
    std::vector<double> startUp, startUpCpu;
    for (int i = 0; i < Runs; ++i) {
      double cpu;
      startUp.push_back(TimeStartUp("/proc/self/exe", cpu));
      startUpCpu.push_back(cpu);
    }

    QApplication application(argc, argv);
    std::printf("QV_DOWN on the %s platform\n", qPrintable(QGuiApplication::platformName()));
    const double startMedian = Median(startUp);
    std::printf("  start to main window shown  %7.2f ms (median of %d; first %.2f ms)   goal under 100 ms: %s\n",
                startMedian, Runs, startUp.front(), Verdict(startMedian < 100));
    std::printf("  processor time of a start   %7.2f ms (median)\n", Median(startUpCpu));
    const std::vector<double> open = TimeOpen(QStringLiteral(QV_REPORT));
    const double openMedian = Median(open);
    std::printf("  Open of a complete report   %7.2f ms (median of %d; first %.2f ms)   goal under 10 ms: %s\n",
                openMedian, Runs, open.front(), Verdict(openMedian < 10));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frontend_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
