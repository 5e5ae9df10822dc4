// Answering modal dialogs in tests, the way a user would.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

#include <functional>
#include <memory>

// From a short timer, waits for the next modal dialog of type Dialog and answers it.
// The result turns true once the dialog has been answered; a dialog still waiting after
// ten seconds is closed, so that a test fails instead of hanging.
template <class Dialog>
std::shared_ptr<bool> AnswerModal(std::function<void(Dialog*)> answer) {
  auto answered = std::make_shared<bool>(false);
  auto* timer = new QTimer;
  const QDeadlineTimer deadline(10000);
  QObject::connect(timer, &QTimer::timeout, [=] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog && !deadline.hasExpired()) return;
    timer->stop();
    timer->deleteLater();
    if (dialog) {
      *answered = true;
      answer(dialog);
    } else if (QWidget* other = QApplication::activeModalWidget()) {
      other->close();
    }
  });
  timer->start(10);
  return answered;
}

// Types the file's path into the file dialog that comes up next and confirms it. A file
// still selected from the last time would win over the typed path, as the line edit has no
// focus here to clear it.
inline std::shared_ptr<bool> ChooseFile(const QString& path) {
  return AnswerModal<QFileDialog>([path](QFileDialog* dialog) {
    dialog->findChild<QListView*>("listView")->clearSelection();
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
    static_cast<QDialog*>(dialog)->accept();
  });
}
