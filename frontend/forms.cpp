#include "forms.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "about_box.h"
#include "dlg_down.h"
#include "dlg_port.h"
#include "dlg_version.h"
#include "form1.h"

TForm1* Form1 = nullptr;
TdlgVersion* dlgVersion = nullptr;
TdlgDown* dlgDown = nullptr;
TdlgPort* dlgPort = nullptr;
TAboutBox* AboutBox = nullptr;

void StartUp() {
  QCoreApplication::setApplicationName("QV");
  Form1 = new TForm1;
  dlgVersion = new TdlgVersion(Form1);
  dlgDown = new TdlgDown(Form1);
  dlgPort = new TdlgPort(Form1);
  AboutBox = new TAboutBox(Form1);
}

void DestroyForms() {
  delete Form1;  // owns the dialogs
  Form1 = nullptr;
  dlgVersion = nullptr;
  dlgDown = nullptr;
  dlgPort = nullptr;
  AboutBox = nullptr;
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}
