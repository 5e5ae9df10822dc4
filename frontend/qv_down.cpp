// QV_DOWN: the front end that starts the downloader and shows its reports.
#include <QApplication>

#include "form1.h"
#include "forms.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  StartUp();
  Form1->show();
  const int status = application.exec();
  DestroyForms();
  return status;
}
