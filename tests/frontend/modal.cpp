/*
 * Watches for modal dialogs from a 10 ms timer and passes each new one to an answer, or closes it
 * and notes what it was. A ModalAnswer enters the desk's list in its constructor and leaves it in
 * its destructor, so the list holds plain pointers and owns nothing. AnswerQuestion and ChooseFile
 * only build such answers; the caller keeps the returned object alive while the dialog is due.
 */
#include "modal.h"

#include <QAbstractButton>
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

  // The timer starts with the first answer and belongs to the application object, which must exist
  // by then.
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
    answering_.removeAll(nullptr);  // gone before their answer came
    QWidget* shown = QApplication::activeModalWidget();
    // A dialog whose answer is still pending or running must not go to a second answer or be
    // closed as unexpected on the next tick.
    if (!shown || answering_.contains(shown)) return;
    for (ModalAnswer* answer : waiting_) {
      if (answer->answered_ || !answer->fits_(shown)) continue;
      answer->answered_ = true;
      answering_ << shown;
      // Not from this timer's own call: the answer may bring up a dialog of its own, and
      // the timer must be free to look for that one.
      QTimer::singleShot(0, shown, [this, shown, act = answer->answer_] {
        // act is a copy, so it can still run if the ModalAnswer is destroyed before the event loop
        // gets here.
        act(shown);
        answering_.removeOne(shown);
      });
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

std::unique_ptr<ModalAnswer> AnswerQuestion(QMessageBox::StandardButton button, QString* text) {
  return std::make_unique<ModalAnswer>(
      [button](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        // button() is null when the box does not offer that button; such a box is left for another
        // answer.
        return box && box->button(button);
      },
      [button, text](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        if (text) *text = box->text();
        box->button(button)->click();
      });
}

std::unique_ptr<ModalAnswer> ChooseFile(const QString& path) {
  return AnswerModal<QFileDialog>([path](QFileDialog* dialog) {
    dialog->findChild<QListView*>("listView")->clearSelection();
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
    // accept() is protected in QFileDialog but public in QDialog; the virtual call still runs the
    // file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
  });
}
