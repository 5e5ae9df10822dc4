#include "form1.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QProxyStyle>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>

#include "about_box.h"
#include "choices.h"
#include "dlg_down.h"
#include "dlg_port.h"
#include "dlg_version.h"
#include "file_access.h"
#include "forms.h"
#include "message_boxes.h"
#include "tool_icons.h"

namespace {
struct PageSetup {
  const char* caption;
  int lineSlots;  // lines at start
};
const PageSetup PageSetups[PageCount] = {
    {"MMC00-19", 201}, {"MMC20-29", 201}, {"MMC30-39", 201}, {"MMC40-49", 201}, {"MMC50-59", 203},
    {"MMC60-69", 201}, {"MMC70-79", 201}, {"MMC80-89", 101}, {"MMC90-99", 203},
};

constexpr int BarHeight = 25;

// "Courier New" 13 px bold, so that the 79-character report lines line up; else the
// system's fixed-pitch font.
QFont NotebookFont() {
  QFont font = QFontDatabase::families().contains("Courier New")
                   ? QFont("Courier New")
                   : QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(13);
  font.setBold(true);
  return font;
}

// A screen font in pixels, as points for the printer.
QFont PrinterFont(const QPlainTextEdit& page) {
  QFont font = page.font();
  if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 72.0 / page.logicalDpiY());
  return font;
}

// Tabs with less room beside their captions, so that all nine fit the window in one row.
class CompactTabStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_TabBarTabHSpace ? qMin(value, 10) : value;
  }
};

QLabel* StatusLabel(const char* text, const char* colour) {
  auto* label = new QLabel(text);
  label->setStyleSheet(QString("color: %1; font-weight: bold;").arg(colour));
  return label;
}
}  // namespace

// Block by block: toPlainText would write a no-break space as a blank.
QStringList LinesOf(const QPlainTextEdit& page) {
  QStringList lines;
  for (QTextBlock block = page.document()->begin(); block.isValid(); block = block.next())
    lines << block.text();
  return lines;
}

QStringList WrittenLinesOf(const QPlainTextEdit& page) {
  QStringList lines = LinesOf(page);
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle("VA-Roridu Database download program");
  setWindowIcon(QIcon(ProgramPicture(QSize(32, 32))));
  resize(743, 436);

  createActions();
  createMenus();
  createToolBar();
  createStatusLine();
  createNotebook();

  FontDialogFont = QApplication::font();
  FontDialogFont.setPixelSize(13);

  FormCreate();
}

TForm1::~TForm1() { delete PrintDialog1; }  // before the printer it uses

QFileDialog* TForm1::openDialog() {
  if (!OpenDialog1) {
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setNameFilters({"Text File (*.txt)", "All File (*)"});
  }
  return OpenDialog1;
}

QFileDialog* TForm1::saveDialog() {
  if (!SaveDialog1) {
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setNameFilters({"Text file (*.txt)", "All file (*)"});
  }
  return SaveDialog1;
}

QPrintDialog* TForm1::printDialog() {
  if (!PrintDialog1) {
    Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrintDialog1 = new QPrintDialog(Printer.get(), this);
    PrintDialog1->setOption(QAbstractPrintDialog::PrintPageRange, false);  // all pages, always
  }
  return PrintDialog1;
}

QFontDialog* TForm1::fontDialog() {
  if (!FontDialog1) FontDialog1 = new QFontDialog(this);
  return FontDialog1;
}

void TForm1::createActions() {
  struct Command {
    QAction*& action;
    const char* text;
    void (TForm1::*handler)();
  };
  const Command commands[] = {
      {Open1, "&Open...", &TForm1::Open1Click},
      {Save1, "&Save...", &TForm1::Save1Click},
      {Close1, "Close", &TForm1::Close1Click},
      {Print1, "&Print", &TForm1::Print1Click},
      {Exit1, "E&xit", &TForm1::Exit1Click},
      {Cut1, "Cu&t", &TForm1::Cut1Click},
      {Copy1, "&Copy", &TForm1::Copy1Click},
      {Paste1, "&Paste", &TForm1::Paste1Click},
      {Font1, "Font...", &TForm1::Font1Click},
      {Version1, "&Version...", &TForm1::Version1Click},
      {SerialPort1, "&Serial Port...", &TForm1::SerialPort1Click},
      {DownloadtoFile1, "&Download to File...", &TForm1::DownloadtoFile1Click},
      {About1, "&About...", &TForm1::About1Click},
  };
  for (const Command& command : commands) {
    command.action = new QAction(command.text, this);
    connect(command.action, &QAction::triggered, this, command.handler);
  }
}

void TForm1::createMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addActions({Open1, Save1, Close1});
  file->addSeparator();
  file->addAction(Print1);
  file->addSeparator();
  file->addAction(Exit1);
  QMenu* edit = menuBar()->addMenu("&Edit");
  edit->addActions({Cut1, Copy1, Paste1});
  edit->addSeparator();
  edit->addAction(Font1);
  menuBar()->addMenu("Download")->addActions({Version1, SerialPort1, DownloadtoFile1});
  menuBar()->addMenu("&Help")->addAction(About1);
}

void TForm1::createToolBar() {
  Panel1 = addToolBar("Panel1");
  Panel1->setObjectName("Panel1");
  Panel1->setMovable(false);
  Panel1->setFloatable(false);
  Panel1->setContextMenuPolicy(Qt::PreventContextMenu);
  Panel1->setFixedHeight(BarHeight);
  Panel1->setContentsMargins(0, 0, 0, 0);
  Panel1->layout()->setContentsMargins(0, 0, 0, 0);
  Panel1->layout()->setSpacing(0);
  Panel1->setIconSize(QSize(16, 16));

  struct Button {
    QAction* action;
    ToolButton picture;
    const char* hint;
  };
  const Button buttons[] = {
      {Open1, ToolButton::Open, "Open "},     {Save1, ToolButton::Save, "Save"},
      {Print1, ToolButton::Print, "Print"},   {Cut1, ToolButton::Cut, "Cut"},
      {Copy1, ToolButton::Copy, "Copy"},      {Paste1, ToolButton::Paste, "Paste"},
      {DownloadtoFile1, ToolButton::Download, "Download"}, {About1, ToolButton::Help, "Help"},
  };
  for (const Button& button : buttons) {
    button.action->setIcon(ToolButtonIcon(button.picture));
    button.action->setIconVisibleInMenu(false);
    button.action->setToolTip(button.hint);
    Panel1->addAction(button.action);
    Panel1->widgetForAction(button.action)->setFixedSize(BarHeight, BarHeight);
  }
}

void TForm1::createStatusLine() {
  Panel2 = statusBar();
  Panel2->setObjectName("Panel2");
  Panel2->setSizeGripEnabled(false);
  Panel2->setFixedHeight(BarHeight);
  lblProduct = StatusLabel("", "black");
  lblVersion = StatusLabel("", "black");
  lblPort = StatusLabel("", "black");
  auto* labels = new QWidget;
  auto* layout = new QHBoxLayout(labels);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->addWidget(StatusLabel("Product:", "green"));
  layout->addWidget(lblProduct);
  layout->addSpacing(24);
  layout->addWidget(StatusLabel("Version:", "green"));
  layout->addWidget(lblVersion);
  layout->addSpacing(24);
  layout->addWidget(StatusLabel("Serial Port:", "green"));
  layout->addWidget(lblPort);
  layout->addStretch();
  Panel2->addPermanentWidget(labels, 1);
}

void TForm1::createNotebook() {
  TabbedNotebook1 = new QTabWidget;
  TabbedNotebook1->setObjectName("TabbedNotebook1");
  TabbedNotebook1->setUsesScrollButtons(true);
  auto* tabStyle = new CompactTabStyle(QApplication::style()->name());
  tabStyle->setParent(TabbedNotebook1);
  TabbedNotebook1->tabBar()->setStyle(tabStyle);
  const QFont pageFont = NotebookFont();  // the tabs keep the window's font
  QPlainTextEdit** memos[PageCount] = {&Memo0, &Memo1, &Memo2, &Memo3, &Memo4,
                                      &Memo5, &Memo6, &Memo7, &Memo8};
  for (int k = 0; k < PageCount; ++k) {
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(QString("Memo%1").arg(k));
    memo->setFont(pageFont);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(QString(PageSetups[k].lineSlots - 1, '\n'));
    TabbedNotebook1->addTab(memo, PageSetups[k].caption);
    *memos[k] = memo;
    EmptySlots[k] = PageSetups[k].lineSlots;
  }
  Memo8->setPlainText(" " + QString(PageSetups[PageCount - 1].lineSlots - 1, '\n'));
  --EmptySlots[PageCount - 1];
  TabbedNotebook1->setCurrentIndex(PageCount - 1);
  setCentralWidget(TabbedNotebook1);
}

std::array<QPlainTextEdit*, PageCount> TForm1::Pages() const {
  return {Memo0, Memo1, Memo2, Memo3, Memo4, Memo5, Memo6, Memo7, Memo8};
}

QPlainTextEdit* TForm1::shownPage() const { return Pages()[TabbedNotebook1->currentIndex()]; }

void TForm1::FormCreate() {
  DownloaderName = "qv_5170 ";
  PortArgument = "0 ";
  CommandLine.clear();
  CommandLineBuffer.clear();
  lblProduct->setText("QV-5170H");
  lblVersion->setText("V1.4");
  lblPort->setText("COM1");
}

void TForm1::Open1Click() {
  if (openDialog()->exec() != QDialog::Accepted) return;
  OpenReportFile(OpenDialog1->selectedFiles().value(0));
}

bool TForm1::OpenReportFile(const QString& name) {
  QByteArray bytes;
  QString reason;
  if (!ReadReportFile(name, bytes, reason)) {
    ShowErrorBox(this, reason);
    return false;
  }
  const PageLines parts = SplitReport(bytes);
  for (int k = 0; k < PageCount; ++k) {
    QPlainTextEdit* page = Pages()[k];
    page->setPlainText(
        FilledPage(parts[k], page->blockCount(), k == PageCount - 1).join('\n'));
    EmptySlots[k] = page->blockCount() - int(parts[k].size());
  }
  ReportLineEnds = LineEndsOf(bytes);
  return true;
}

// All nine pages in order, as Open split the report, with the user's edits.
void TForm1::Save1Click() {
  if (saveDialog()->exec() != QDialog::Accepted) return;
  const QString name = SaveDialog1->selectedFiles().value(0);
  QStringList lines;
  for (int k = 0; k < PageCount; ++k) lines += PagePart(LinesOf(*Pages()[k]), EmptySlots[k]);
  QString reason;
  if (!WriteReportFile(name, ReportFileBytes(lines, ReportLineEnds), reason)) {
    ShowErrorBox(this, reason);
    return;
  }
  SavedFileName = name;
  for (QPlainTextEdit* page : Pages()) page->document()->setModified(false);
  setWindowTitle("Editor - " + SavedFileName);
}

void TForm1::Close1Click() {
  for (QPlainTextEdit* page : Pages()) page->setPlainText(QString(page->blockCount() - 1, '\n'));
  for (int k = 0; k < PageCount; ++k) EmptySlots[k] = Pages()[k]->blockCount();
}

void TForm1::Print1Click() {
  if (printDialog()->exec() != QDialog::Accepted) return;
  QPrinter& printer = *Printer;
  const QString where = printer.outputFormat() == QPrinter::PdfFormat
                            ? QString("the file %1").arg(printer.outputFileName())
                            : QString("the printer %1").arg(printer.printerName());
  const QString failed =
      QString("Cannot print to %1: check that the printer is ready or that the file can be written.")
          .arg(where);
  QPainter painter;
  if (!painter.begin(&printer)) {
    ShowErrorBox(this, failed);
    return;
  }
  painter.setFont(PrinterFont(*Memo1));
  const QFontMetrics metrics = painter.fontMetrics();
  const int height = printer.height();
  int y = 0;
  for (const QPlainTextEdit* page : Pages()) {
    for (const QString& line : WrittenLinesOf(*page)) {
      if (y > 0 && y + metrics.height() > height) {
        if (!printer.newPage()) {
          painter.end();
          ShowErrorBox(this, failed);
          return;
        }
        y = 0;
      }
      painter.drawText(0, y + metrics.ascent(), line);
      y += metrics.lineSpacing();
    }
  }
  if (!painter.end()) ShowErrorBox(this, failed);
}

void TForm1::Exit1Click() { close(); }

void TForm1::Cut1Click() { shownPage()->cut(); }

void TForm1::Copy1Click() { shownPage()->copy(); }

void TForm1::Paste1Click() { shownPage()->paste(); }

void TForm1::Font1Click() {
  fontDialog()->setCurrentFont(FontDialogFont);
  if (FontDialog1->exec() != QDialog::Accepted) return;
  FontDialogFont = FontDialog1->selectedFont();
  for (QPlainTextEdit* page : Pages()) page->setFont(FontDialogFont);
}

void TForm1::Version1Click() { dlgVersion->exec(); }

void TForm1::SerialPort1Click() {
  dlgPort->show();
  dlgPort->raise();
  dlgPort->activateWindow();
}

void TForm1::DownloadtoFile1Click() {
  dlgDown->show();
  dlgDown->raise();
  dlgDown->activateWindow();
  dlgDown->edtFileName->setFocus();
}

void TForm1::About1Click() {
  AboutBox->show();
  AboutBox->raise();
  AboutBox->activateWindow();
}
