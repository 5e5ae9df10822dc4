// Dialog "Select Serial Port ": the PC's serial port that the downloader uses.
#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

class TdlgPort : public QDialog {
  Q_OBJECT
public:
  explicit TdlgPort(QWidget* parent);

  QGroupBox* grpPort;
  QRadioButton* rbtCom1;
  QRadioButton* rbtCom2;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

public slots:
  void OKBtnClick();
  void CancelBtnClick();

protected:
  void showEvent(QShowEvent* event) override;
};
