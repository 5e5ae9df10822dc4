// Answering modal dialogs in tests, the way a user would.
//
// Each modal dialog that comes up is answered at once by the first waiting answer made for
// its type, in the order they were made. One that no answer waits for is closed at once and
// noted, so that a test never hangs on it: UnexpectedDialogs() names it. An answer waits
// only as long as the object that AnswerModal returns lives, so one made in a test row that
// fails early never answers a dialog of a later row.
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class ModalAnswer {
public:
  ModalAnswer(std::function<bool(QWidget*)> fits, std::function<void(QWidget*)> answer);
  ~ModalAnswer();
  ModalAnswer(const ModalAnswer&) = delete;
  ModalAnswer& operator=(const ModalAnswer&) = delete;

  bool answered() const { return answered_; }

private:
  friend class ModalDesk;
  std::function<bool(QWidget*)> fits_;
  std::function<void(QWidget*)> answer_;
  bool answered_ = false;
};

template <class Dialog>
std::unique_ptr<ModalAnswer> AnswerModal(std::function<void(Dialog*)> answer) {
  return std::make_unique<ModalAnswer>(
      [](QWidget* shown) { return qobject_cast<Dialog*>(shown) != nullptr; },
      [answer](QWidget* shown) { answer(qobject_cast<Dialog*>(shown)); });
}

// The dialogs closed because no answer waited for them: class, caption and text of each.
QStringList UnexpectedDialogs();
void ForgetUnexpectedDialogs();

// For a test's cleanup(): fails the row if a dialog came up that it did not expect.
#define QV_VERIFY_NO_UNEXPECTED_DIALOG()                                                     \
  do {                                                                                       \
    const QStringList unexpected_ = UnexpectedDialogs();                                     \
    ForgetUnexpectedDialogs();                                                               \
    QVERIFY2(unexpected_.isEmpty(),                                                          \
             qPrintable("dialogs that nothing answered: " + unexpected_.join(" | ")));       \
  } while (false)

// Answers the next question that offers the button by pressing it, and keeps its text.
std::unique_ptr<ModalAnswer> AnswerQuestion(QMessageBox::StandardButton button,
                                            QString* text = nullptr);

// Types the file's path into the file dialog that comes up next and confirms it. A file
// still selected from the last time would win over the typed path, as the line edit has no
// focus here to clear it.
std::unique_ptr<ModalAnswer> ChooseFile(const QString& path);
