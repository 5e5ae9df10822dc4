// Takes a picture of the main window with a report open on its first page:
//   frontend_screenshot OUT.png [REPORT]
// Without REPORT it opens a report made like the tests' ones. Run it under an X server.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "form1.h"
#include "forms.h"
#include "modal.h"
#include "report_file.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: frontend_screenshot OUT.png [REPORT]\n");
    return 2;
  }
  QTemporaryDir dir;
  QString report = argc == 3 ? QString::fromLocal8Bit(argv[2]) : dir.filePath("REPORT.TXT");
  if (argc == 2) WriteTestFile(report, ReportBytes(ReportLines()));

  StartUp();
  Form1->show();
  if (!QTest::qWaitForWindowExposed(Form1)) {
    std::fprintf(stderr, "frontend_screenshot: the window was never shown\n");
    return 1;
  }
  auto chosen = ChooseFile(QFileInfo(report).absoluteFilePath());
  Form1->Open1->trigger();
  if (!chosen->answered()) {
    std::fprintf(stderr, "frontend_screenshot: the open dialog never came up\n");
    return 1;
  }
  Form1->TabbedNotebook1->setCurrentIndex(0);
  QTest::qWait(200);
  const bool saved = Form1->grab().save(QString::fromLocal8Bit(argv[1]));
  DestroyForms();
  if (!saved) {
    std::fprintf(stderr, "frontend_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
