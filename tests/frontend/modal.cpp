#include "modal.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <list>

// Looks for a modal dialog every few milliseconds and hands it to the first answer that
// waits for it.
class ModalDesk {
public:
  static ModalDesk& instance() {
    static ModalDesk desk;
    return desk;
  }

  void add(ModalAnswer* answer) {
    waiting_.push_back(answer);
    if (!timer_) {
      timer_ = new QTimer(QCoreApplication::instance());
      QObject::connect(timer_, &QTimer::timeout, [this] { look(); });
      timer_->start(10);
    }
  }
  void remove(ModalAnswer* answer) { waiting_.remove(answer); }

  QStringList unexpected;

private:
  void look() {
    QWidget* shown = QApplication::activeModalWidget();
    if (!shown || answering_.contains(shown)) return;
    for (ModalAnswer* answer : waiting_) {
      if (answer->answered_ || !answer->fits_(shown)) continue;
      answer->answered_ = true;
      answering_ << shown;
      answer->answer_(shown);  // may show a dialog of its own and come back here for it
      answering_.removeOne(shown);
      return;
    }
    QString text = QString("%1 \"%2\"").arg(shown->metaObject()->className(), shown->windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(shown)) text += ": " + box->text();
    unexpected << text;
    if (auto* dialog = qobject_cast<QDialog*>(shown))
      dialog->reject();
    else
      shown->close();
  }

  QTimer* timer_ = nullptr;
  std::list<ModalAnswer*> waiting_;
  QList<QPointer<QWidget>> answering_;
};

ModalAnswer::ModalAnswer(std::function<bool(QWidget*)> fits, std::function<void(QWidget*)> answer)
    : fits_(std::move(fits)), answer_(std::move(answer)) {
  ModalDesk::instance().add(this);
}

ModalAnswer::~ModalAnswer() { ModalDesk::instance().remove(this); }

QStringList UnexpectedDialogs() { return ModalDesk::instance().unexpected; }

void ForgetUnexpectedDialogs() { ModalDesk::instance().unexpected.clear(); }

std::unique_ptr<ModalAnswer> ChooseFile(const QString& path) {
  return AnswerModal<QFileDialog>([path](QFileDialog* dialog) {
    dialog->findChild<QListView*>("listView")->clearSelection();
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
    static_cast<QDialog*>(dialog)->accept();
  });
}
