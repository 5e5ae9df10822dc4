#include "dlg_version.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "choices.h"
#include "form1.h"
#include "forms.h"

TdlgVersion::TdlgVersion(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgVersion");
  setWindowTitle("Select Version&Product");

  Label1 = new QLabel("Product");
  Label2 = new QLabel("Version");

  grpProduct = new QGroupBox("Select Product");
  rbt5170 = new QRadioButton("QV-5170H");
  rbt530 = new QRadioButton("QV-530H");
  rbt270 = new QRadioButton("QV-270H");
  rbt5170->setChecked(true);
  auto* products = new QVBoxLayout(grpProduct);
  products->addWidget(rbt5170);
  products->addWidget(rbt530);
  products->addWidget(rbt270);

  grpVersion = new QGroupBox("Select Version");
  rbtV13 = new QRadioButton("V1.4");
  rbtV13->setChecked(true);
  auto* versions = new QVBoxLayout(grpVersion);
  versions->addWidget(rbtV13);
  versions->addStretch();

  OKBtn = new QPushButton("OK");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel");
  connect(OKBtn, &QPushButton::clicked, this, &TdlgVersion::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TdlgVersion::CancelBtnClick);

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label1, 0, 0);
  layout->addWidget(Label2, 0, 1);
  layout->addWidget(grpProduct, 1, 0);
  layout->addWidget(grpVersion, 1, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addStretch();
  layout->addLayout(buttons, 1, 2);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TdlgVersion::OKBtnClick() {
  struct Model {
    QRadioButton* button;
    const char* program;
  };
  const Model models[] = {{rbt5170, "qv_5170 "}, {rbt530, "qv_530 "}, {rbt270, "qv_270 "}};
  for (const Model& model : models) {
    if (!model.button->isChecked()) continue;
    Form1->lblProduct->setText(model.button->text());
    if (rbtV13->isChecked()) {
      DownloaderName = model.program;
      Form1->lblVersion->setText("V1.4");
    }
    break;
  }
  accept();
}

void TdlgVersion::CancelBtnClick() { reject(); }

void TdlgVersion::showEvent(QShowEvent* event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}
