#include "dlg_down.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "choices.h"
#include "command_line.h"
#include "forms.h"
#include "message_boxes.h"
#include "report_pages.h"
#include "winexec.h"

TdlgDown::TdlgDown(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgDown");
  setWindowTitle("Input File");

  Label1 = new QLabel("Input File Name");
  edtFileName = new QLineEdit;
  edtFileName->setMaxLength(MaxTypedLength);
  connect(edtFileName, &QLineEdit::textChanged, this, &TdlgDown::edtFileNameChange);
  btnBrowse = new QPushButton("Browse");
  btnBrowse->setAutoDefault(false);
  connect(btnBrowse, &QPushButton::clicked, this, &TdlgDown::btnBrowseClick);

  OKBtn = new QPushButton("Download");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel");
  CancelBtn->setAutoDefault(false);
  HelpBtn = new QPushButton("Help");
  HelpBtn->setAutoDefault(false);
  connect(OKBtn, &QPushButton::clicked, this, &TdlgDown::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TdlgDown::CancelBtnClick);


  auto* layout = new QGridLayout(this);
  layout->addWidget(Label1, 0, 0, 1, 2);
  layout->addWidget(edtFileName, 1, 0);
  layout->addWidget(btnBrowse, 1, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  layout->addLayout(buttons, 0, 2, 3, 1);
  layout->setRowStretch(2, 1);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Typing never makes the text longer than 12 characters, nor a longer browsed path longer
// than it is; shortening it lowers the limit again.
void TdlgDown::edtFileNameChange(const QString& text) {
  const int limit = qMax(MaxTypedLength, int(text.size()));
  if (edtFileName->maxLength() == limit) return;
  const int cursor = edtFileName->cursorPosition();
  edtFileName->setMaxLength(limit);
  edtFileName->setCursorPosition(cursor);
}

void TdlgDown::btnBrowseClick() {
  if (!SaveDialog1) {  // made when first used
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setNameFilters({"Text file (*.txt)", "All file (*)"});
  }
  if (SaveDialog1->exec() != QDialog::Accepted) return;
  const QStringList files = SaveDialog1->selectedFiles();
  if (files.isEmpty()) return;
  edtFileName->setMaxLength(qMax(MaxTypedLength, int(files.first().size())));
  edtFileName->setText(files.first());
}

void TdlgDown::OKBtnClick() {
  if (DownloaderName.isEmpty()) {
    ShowInformation(this, "버젼을 지정하여 주십시요.");
    return;
  }
  if (PortArgument.isEmpty()) {
    ShowInformation(this, "포트를 지정하여 주십시요.");
    return;
  }
  const QString name = edtFileName->text();
  const QString line = DownloaderName + PortArgument + (name.isEmpty() ? name : QuotedWord(name));
  if (line.size() > MaxStringLength) {  // cut, it would name another file
    ShowErrorBox(this, QString("Cannot start %1: the report file name is too long. The command "
                               "line holds at most %2 characters, and with this name it needs "
                               "%3; choose a shorter name or folder.")
                           .arg(DownloaderName.trimmed())
                           .arg(MaxStringLength)
                           .arg(line.size()));
    return;
  }
  hide();
  CommandLine = line;
  CommandLineBuffer = CommandLine.toUtf8();
  QString reason;
  if (!WinExec(CommandLineBuffer.constData(), reason)) ShowErrorBox(parentWidget(), reason);
}

void TdlgDown::CancelBtnClick() { hide(); }

void TdlgDown::showEvent(QShowEvent* event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}
