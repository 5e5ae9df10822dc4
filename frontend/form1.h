// Main window: menu, tool buttons, status line and the nine report pages.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QPrinter>

#include <array>
#include <memory>

#include "report_pages.h"

class QAction;
class QFileDialog;
class QFontDialog;
class QLabel;
class QPlainTextEdit;
class QPrintDialog;
class QStatusBar;
class QTabWidget;
class QToolBar;

class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  QToolBar* Panel1;
  QStatusBar* Panel2;
  QLabel* lblProduct;
  QLabel* lblVersion;
  QLabel* lblPort;
  QTabWidget* TabbedNotebook1;
  QPlainTextEdit* Memo0;
  QPlainTextEdit* Memo1;
  QPlainTextEdit* Memo2;
  QPlainTextEdit* Memo3;
  QPlainTextEdit* Memo4;
  QPlainTextEdit* Memo5;
  QPlainTextEdit* Memo6;
  QPlainTextEdit* Memo7;
  QPlainTextEdit* Memo8;

  QAction* Open1;
  QAction* Save1;
  QAction* Close1;
  QAction* Print1;
  QAction* Exit1;
  QAction* Cut1;
  QAction* Copy1;
  QAction* Paste1;
  QAction* Font1;
  QAction* Version1;
  QAction* SerialPort1;
  QAction* DownloadtoFile1;
  QAction* About1;

  // The common dialogs and the printer, each made when it is first used.
  QFileDialog* OpenDialog1 = nullptr;
  QFileDialog* SaveDialog1 = nullptr;
  std::unique_ptr<QPrinter> Printer;
  QPrintDialog* PrintDialog1 = nullptr;
  QFontDialog* FontDialog1 = nullptr;
  QFont FontDialogFont;  // the font the font dialog last returned

  QString SavedFileName;

  // Of each page, the empty line slots at its end that hold no part of the report; and how the
  // lines of the report last opened end. Save writes what Open read, and the user's edits.
  std::array<int, PageCount> EmptySlots;
  LineEnds ReportLineEnds;

  // Reads the report file into the nine pages; on failure, shows the error box and leaves the
  // pages as they were.
  bool OpenReportFile(const QString& name);

  // Memo0 to Memo8, in page order.
  std::array<QPlainTextEdit*, PageCount> Pages() const;

public slots:
  void FormCreate();
  void Open1Click();
  void Save1Click();
  void Close1Click();
  void Print1Click();
  void Exit1Click();
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void Font1Click();
  void Version1Click();
  void SerialPort1Click();
  void DownloadtoFile1Click();
  void About1Click();

private:
  void createActions();
  void createMenus();
  void createToolBar();
  void createStatusLine();
  void createNotebook();
  QPlainTextEdit* shownPage() const;
  QFileDialog* openDialog();
  QFileDialog* saveDialog();
  QPrintDialog* printDialog();
  QFontDialog* fontDialog();
};

// The lines of a page as it holds them; an empty last line is part of the list.
QStringList LinesOf(const QPlainTextEdit& page);

// The lines of a page as Print prints them: without an empty last line.
QStringList WrittenLinesOf(const QPlainTextEdit& page);
