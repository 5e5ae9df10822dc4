// Dialog "Select Version&Product": the telephone-system model and version.
#pragma once

#include <QDialog>

class QLabel;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TdlgVersion : public QDialog {
  Q_OBJECT
public:
  explicit TdlgVersion(QWidget* parent);

  QLabel* Label1;  // "Product"
  QLabel* Label2;  // "Version"
  QGroupBox* grpProduct;
  QRadioButton* rbt5170;
  QRadioButton* rbt530;
  QRadioButton* rbt270;
  QGroupBox* grpVersion;
  QRadioButton* rbtV13;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

public slots:
  void OKBtnClick();
  void CancelBtnClick();

protected:
  void showEvent(QShowEvent* event) override;
};
