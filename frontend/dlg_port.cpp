#include "dlg_port.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "choices.h"
#include "form1.h"
#include "forms.h"

TdlgPort::TdlgPort(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgPort");
  setWindowTitle("Select Serial Port ");

  grpPort = new QGroupBox("Select Serial Port");
  rbtCom1 = new QRadioButton("COM1");
  rbtCom2 = new QRadioButton("COM2");
  rbtCom1->setChecked(true);
  auto* ports = new QVBoxLayout(grpPort);
  ports->addWidget(rbtCom1);
  ports->addWidget(rbtCom2);

  OKBtn = new QPushButton("OK");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel");
  connect(OKBtn, &QPushButton::clicked, this, &TdlgPort::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TdlgPort::CancelBtnClick);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(grpPort);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TdlgPort::OKBtnClick() {
  if (rbtCom1->isChecked()) {
    PortArgument = "0 ";
    Form1->lblPort->setText("COM1");
  }
  if (rbtCom2->isChecked()) {
    PortArgument = "1 ";
    Form1->lblPort->setText("COM2");
  }
  hide();
}

void TdlgPort::CancelBtnClick() { hide(); }

void TdlgPort::showEvent(QShowEvent* event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}
