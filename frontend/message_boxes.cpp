#include "message_boxes.h"

#include <QCoreApplication>
#include <QMessageBox>

void ShowErrorBox(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, QCoreApplication::applicationName(), message, QMessageBox::Ok);
}

void ShowInformation(QWidget* parent, const QString& message) {
  QMessageBox::information(parent, "Information", message, QMessageBox::Ok);
}
