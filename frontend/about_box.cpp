#include "about_box.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms.h"
#include "tool_icons.h"

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("About");

  Panel1 = new QFrame;
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ProgramIcon = new QLabel;
  ProgramIcon->setPixmap(ProgramPicture(QSize(240, 64)));
  ProgramIcon->setScaledContents(true);  // stretched across the top of the panel
  ProgramIcon->setFixedHeight(64);
  ProductName = new QLabel("VA-RORIDU Database download program");
  Label1 = new QLabel("Product Name");
  Label2 = new QLabel("KALDERN Electronics Co.");

  auto* panel = new QGridLayout(Panel1);
  panel->addWidget(ProgramIcon, 0, 0, 1, 2);
  panel->addWidget(ProductName, 1, 0, 1, 2);
  panel->addWidget(Label1, 2, 0);
  panel->addWidget(Label2, 2, 1);

  OKButton = new QPushButton("OK");
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel1);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::OKButtonClick() { hide(); }

void TAboutBox::showEvent(QShowEvent* event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}
