// Dialog "About".
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TAboutBox(QWidget* parent);

  QFrame* Panel1;
  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Label1;  // "Product Name"
  QLabel* Label2;  // the maker
  QPushButton* OKButton;

public slots:
  void OKButtonClick();

protected:
  void showEvent(QShowEvent* event) override;
};
