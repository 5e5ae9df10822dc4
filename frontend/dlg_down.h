// Dialog "Input File": the report file name, and the start of the downloader.
#pragma once

#include <QDialog>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

class TdlgDown : public QDialog {
  Q_OBJECT
public:
  explicit TdlgDown(QWidget* parent);

  QLabel* Label1;  // "Input File Name"
  QLineEdit* edtFileName;
  QPushButton* btnBrowse;
  QPushButton* OKBtn;  // "Download"
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;
  QFileDialog* SaveDialog1 = nullptr;  // made when first used

  static constexpr int MaxTypedLength = 12;  // typing only; Browse may put in a longer path

public slots:
  void btnBrowseClick();
  void OKBtnClick();
  void CancelBtnClick();

protected:
  void showEvent(QShowEvent* event) override;

private slots:
  void edtFileNameChange(const QString& text);
};
