// The main window: start-up state, the split of report files over the nine pages, Close,
// Save, Print and the clipboard commands.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <fcntl.h>
#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "choices.h"
#include "file_access.h"
#include "form1.h"
#include "forms.h"
#include "modal.h"
#include "report_file.h"

namespace {
const int Slots[PageCount] = {201, 201, 201, 201, 203, 201, 201, 101, 203};

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : "(cannot read)";
}

int LastFilled(const QStringList& lines) {
  int last = -1;
  for (int i = 0; i < lines.size(); ++i)
    if (!lines[i].isEmpty()) last = i;
  return last;
}
}  // namespace

class Form1Test : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();

  void startsWithItsDefaults();
  void showsEveryLineOnItsPage_data();
  void showsEveryLineOnItsPage();
  void keepsEveryLineInOneLineOfItsPage();
  void closeEmptiesThePagesAndOpenFillsThemAgain();
  void refusesWhatIsNoReportFile_data();
  void refusesWhatIsNoReportFile();
  void savesWhatOpenRead_data();
  void savesWhatOpenRead();
  void leavesTheFileAsItWasOnNo();
  void savesAnEditOnItsPage();
  void reportsAFailedSave();
  void keepsTheFileWhenAWriteFails();
  void keepsTheFileInAFolderThatTakesNoNewFile();
  void printsAllNinePages();
  void clipboardCommandsActOnThePageShown();
  void fontGoesToEveryPage();

private:
  void open(const QByteArray& bytes);
  void openFile(const QString& path);
  // Saves to the path; the overwrite question, if one comes, is answered Yes. Given
  // `question`, one must come, and its text goes there.
  void save(const QString& path, QString* question = nullptr);
  QStringList page(int k) const { return LinesOf(*Form1->Pages()[k]); }
  QTemporaryDir dir_;
};

void Form1Test::init() {
  QVERIFY(dir_.isValid());
  StartUp();
}

void Form1Test::cleanup() {
  DestroyForms();
  QV_VERIFY_NO_UNEXPECTED_DIALOG();
}

void Form1Test::open(const QByteArray& bytes) {
  const QString path = dir_.filePath("report.txt");
  WriteTestFile(path, bytes);
  openFile(path);
}

void Form1Test::openFile(const QString& path) {
  auto chosen = ChooseFile(path);
  Form1->Open1->trigger();
  QVERIFY(chosen->answered());
}

void Form1Test::save(const QString& path, QString* question) {
  auto chosen = ChooseFile(path);
  auto replace = AnswerQuestion(QMessageBox::Yes, question);
  Form1->Save1->trigger();
  QVERIFY(chosen->answered());
  if (question) QVERIFY(replace->answered());
}

void Form1Test::startsWithItsDefaults() {
  QCOMPARE(QCoreApplication::applicationName(), "QV");
  QCOMPARE(Form1->windowTitle(), "VA-Roridu Database download program");
  QCOMPARE(Form1->size(), QSize(743, 436));

  QStringList menus;
  for (const QAction* menu : Form1->menuBar()->actions()) menus << menu->text();
  QCOMPARE(menus, (QStringList{"&File", "&Edit", "Download", "&Help"}));
  QStringList hints;
  for (const QAction* button : Form1->Panel1->actions()) hints << button->toolTip();
  QCOMPARE(hints, (QStringList{"Open ", "Save", "Print", "Cut", "Copy", "Paste", "Download", "Help"}));
  QCOMPARE(Form1->Panel1->actions().at(6), Form1->DownloadtoFile1);
  QCOMPARE(Form1->Panel1->actions().at(7), Form1->About1);

  QCOMPARE(Form1->TabbedNotebook1->count(), PageCount);
  QCOMPARE(Form1->TabbedNotebook1->tabText(0), "MMC00-19");
  QCOMPARE(Form1->TabbedNotebook1->tabText(8), "MMC90-99");
  QCOMPARE(Form1->TabbedNotebook1->currentIndex(), 8);
  for (int k = 0; k < PageCount; ++k) {
    QCOMPARE(page(k).size(), Slots[k]);
    QCOMPARE(LastFilled(page(k)), k == 8 ? 0 : -1);
  }
  QCOMPARE(page(8).first(), " ");
  const QFontInfo font(Form1->Memo0->font());
  const QFontMetrics metrics(Form1->Memo0->font());
  QCOMPARE(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("WWWW"));
  QVERIFY(font.bold());
  QCOMPARE(font.pixelSize(), 13);

  // The common dialogs are made when first used, not at start-up.
  QVERIFY(Form1->findChildren<QFileDialog*>().isEmpty());
  QVERIFY(Form1->findChildren<QPrintDialog*>().isEmpty());
  QVERIFY(Form1->findChildren<QFontDialog*>().isEmpty());

  QCOMPARE(DownloaderName, "qv_5170 ");
  QCOMPARE(PortArgument, "0 ");
  QCOMPARE(Form1->lblProduct->text(), "QV-5170H");
  QCOMPARE(Form1->lblVersion->text(), "V1.4");
  QCOMPARE(Form1->lblPort->text(), "COM1");
}

void Form1Test::showsEveryLineOnItsPage_data() {
  QTest::addColumn<QByteArray>("bytes");
  // The sample office's parts of MMC30-39 and MMC70-79 hold more lines than their pages
  // have slots, and MMC70-79 more than 301; the random image's MMC60-69 holds 609.
  QTest::newRow("sample office") << TestData("downloaded_report.txt");
  QTest::newRow("random image") << TestData("random_image_report.txt");
  QTest::newRow("complete report") << ReportBytes(ReportLines());
}

void Form1Test::showsEveryLineOnItsPage() {
  QFETCH(QByteArray, bytes);
  const QStringList lines = TextLines(bytes);
  open(bytes);

  // Pages begin at the marked titles; the blank line of a section ends the page before.
  QList<int> starts{0};
  for (const QString& marker : SectionMarkers) starts << IndexOf(lines, marker);
  starts << int(lines.size());
  for (int k = 0; k < PageCount; ++k) {
    QStringList expected = lines.mid(starts[k], starts[k + 1] - starts[k]);
    if (k < PageCount - 1 || expected.size() < Slots[k]) expected << QString();
    while (expected.size() < Slots[k]) expected << QString();  // a short part keeps the slots
    QCOMPARE(page(k), expected);
  }
  QCOMPARE(page(0).first(), "");
  QVERIFY(page(1).first().startsWith("   MMC21:CHANGE PASSCODE"));
  QVERIFY(page(8).first().startsWith("   MMC90:CUSTOMER USE MMC"));
  QCOMPARE(page(8)[LastFilled(page(8))], "  " + QString(76, '-') + " ");
}

void Form1Test::keepsEveryLineInOneLineOfItsPage() {
  // A CR of its own, U+2028, U+2029, U+FDD0 and U+FDD1 would each start a line on a page.
  open("\r\nA\rB\xe2\x80\xa8" "C\xe2\x80\xa9" "D\xef\xb7\x90" "E\xef\xb7\x91" "F\xff\r\nlast");
  const QString bad(QChar::ReplacementCharacter);
  QCOMPARE(page(0).mid(0, 4), (QStringList{"", "A" + bad + "B" + bad + "C" + bad + "D" + bad + "E" + bad + "F" + bad, "last", ""}));
  QCOMPARE(page(0).size(), Slots[0]);
}

void Form1Test::closeEmptiesThePagesAndOpenFillsThemAgain() {
  open(TestData("downloaded_report.txt"));
  QList<int> counts;
  for (int k = 0; k < PageCount; ++k) counts << int(page(k).size());
  QVERIFY(counts[2] > Slots[2]);
  Form1->Close1->trigger();
  for (int k = 0; k < PageCount; ++k) {
    QCOMPARE(page(k).size(), counts[k]);  // the lines stay, with no text
    QCOMPARE(LastFilled(page(k)), -1);
  }
  // A shorter report: its parts, then the emptied lines.
  const QStringList lines = TextLines(ReportBytes(ReportLines()));
  open(ReportBytes(ReportLines()));
  const int mmc31 = IndexOf(lines, "   MMC31"), mmc40 = IndexOf(lines, "   MMC40");
  QCOMPARE(page(2).size(), counts[2]);
  QCOMPARE(page(2).mid(0, mmc40 - mmc31), lines.mid(mmc31, mmc40 - mmc31));
  QCOMPARE(LastFilled(page(2)), mmc40 - mmc31 - 1);
  QVERIFY(page(8).first().startsWith("   MMC90:CUSTOMER USE MMC"));
}

void Form1Test::refusesWhatIsNoReportFile_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::newRow("named pipe") << "fifo" << "not a report file (it is a named pipe).";
  QTest::newRow("device") << "/dev/zero" << "not a report file (it is a device).";
  QTest::newRow("socket") << "socket" << "not a report file (it is a socket).";
  QTest::newRow("17 MB") << "large" << "not a report file (it is larger than 16 MB).";
  // A size of 0 and a read that fails.
  QTest::newRow("read fails") << "/proc/self/mem" << "Cannot read /proc/self/mem: ";
}

void Form1Test::refusesWhatIsNoReportFile() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  open(ReportBytes(ReportLines()));
  const QStringList before = page(1);

  QString path = kind;
  int sock = -1;
  if (kind == "fifo") {
    path = dir_.filePath("pipe.txt");
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  } else if (kind == "socket") {
    path = dir_.filePath("socket.txt");
    sock = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(sock >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    QCOMPARE(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  } else if (kind == "large") {
    path = dir_.filePath("large.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(17 * 1024 * 1024));
  }

  auto chosen = ChooseFile(path);
  QString error, caption;
  auto told = AnswerModal<QMessageBox>([&](QMessageBox* box) {
    caption = box->windowTitle();
    error = box->text();
    box->accept();
  });
  Form1->Open1->trigger();
  if (sock >= 0) close(sock);
  QVERIFY(chosen->answered());
  QVERIFY(told->answered());
  QCOMPARE(caption, "QV");
  QVERIFY2(error.startsWith("Cannot ") && error.contains(path) && error.contains(reason),
           qPrintable(error));
  QCOMPARE(page(1), before);

  // The window still answers: the next Open reads a report.
  open(TestData("downloaded_report.txt"));
  QVERIFY(page(2).first().startsWith("   MMC31:TRUNK USE"));
}

void Form1Test::savesWhatOpenRead_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("sample office") << TestData("downloaded_report.txt");
  QTest::newRow("random image") << TestData("random_image_report.txt");
  QTest::newRow("first section of 350 rows") << ReportBytes(ReportLines(350));
  // A page's text would give a no-break space back as a blank.
  QTest::newRow("LF alone, last line ended, no-break spaces")
      << QByteArray("\nA\xc2\xa0" "B\n\n   MMC21:X\xc2\xa0\n   MMC31\n");
  QTest::newRow("parts ending with empty lines, empty pages")
      << QByteArray("   MMC21:X\r\n\r\n\r\n   MMC31\r\n   MMC40\r\n\r\n");
}

void Form1Test::savesWhatOpenRead() {
  QFETCH(QByteArray, bytes);
  const QString path = dir_.filePath("report.txt");
  open(bytes);
  Form1->TabbedNotebook1->setCurrentIndex(1);  // the page shown makes no difference
  QString question;
  save(path, &question);
  QVERIFY2(question.contains("already exists"), qPrintable(question));
  QCOMPARE(FileBytes(path), bytes);
  QCOMPARE(Form1->windowTitle(), "Editor - " + path);
  QCOMPARE(Form1->SavedFileName, path);
}

void Form1Test::leavesTheFileAsItWasOnNo() {
  const QString path = dir_.filePath("report.txt");
  const QByteArray bytes = TestData("downloaded_report.txt");
  open(bytes);
  QTextCursor(Form1->Memo2->document()).insertText("EDITED");
  auto chosen = ChooseFile(path);
  auto no = AnswerQuestion(QMessageBox::No);
  // The save dialog stays for another name; the user gives up.
  auto cancelled = AnswerModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  Form1->Save1->trigger();
  QVERIFY(chosen->answered());
  QVERIFY(no->answered());
  QVERIFY(cancelled->answered());
  QCOMPARE(FileBytes(path), bytes);
  QCOMPARE(Form1->windowTitle(), "VA-Roridu Database download program");
  QVERIFY(Form1->SavedFileName.isEmpty());
  QVERIFY(Form1->Memo2->document()->isModified());
}

void Form1Test::savesAnEditOnItsPage() {
  open(ReportBytes(ReportLines()));
  QTextCursor cursor(Form1->Memo4->document());  // page "MMC50-59"
  cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 3);
  cursor.insertText("EDITED ");
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText("\nA NEW LINE");
  QList<QStringList> shown;
  for (int k = 0; k < PageCount; ++k) shown << page(k);
  QVERIFY(shown[4][3].startsWith("EDITED "));
  QCOMPARE(shown[4][4], "A NEW LINE");

  const QString path = dir_.filePath("edited.txt");  // a new file: no question
  save(path);
  for (const QPlainTextEdit* memo : Form1->Pages()) QVERIFY(!memo->document()->isModified());
  Form1->Close1->trigger();
  openFile(path);
  for (int k = 0; k < PageCount; ++k) QCOMPARE(page(k), shown[k]);
}

void Form1Test::reportsAFailedSave() {
  const QString path = "/proc/qv-report.txt";  // no file can be made there
  auto chosen = ChooseFile(path);
  QString error, caption;
  auto told = AnswerModal<QMessageBox>([&](QMessageBox* box) {
    caption = box->windowTitle();
    error = box->text();
    box->accept();
  });
  Form1->Save1->trigger();
  QVERIFY(chosen->answered());
  QVERIFY(told->answered());
  QCOMPARE(caption, "QV");
  QVERIFY2(error.startsWith("Cannot save " + path + ": "), qPrintable(error));
  QCOMPARE(Form1->windowTitle(), "VA-Roridu Database download program");
}

void Form1Test::keepsTheFileWhenAWriteFails() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("report.txt");
  const QByteArray bytes = TestData("downloaded_report.txt");
  WriteTestFile(path, bytes);
  openFile(path);
  QTextCursor(Form1->Memo1->document()).insertText("EDITED");

  // A file may grow to 4 KB only, so the save fails halfway, as on a full disk.
  struct sigaction ignore {}, oldAction;
  ignore.sa_handler = SIG_IGN;
  rlimit oldLimit;
  QCOMPARE(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit limit = oldLimit;
  limit.rlim_cur = 4096;
  QString error;
  auto replace = AnswerQuestion(QMessageBox::Yes);
  auto failed = AnswerModal<QMessageBox>([&](QMessageBox* box) {
    error = box->text();
    box->accept();
  });
  auto chosen = ChooseFile(path);
  sigaction(SIGXFSZ, &ignore, &oldAction);
  setrlimit(RLIMIT_FSIZE, &limit);
  Form1->Save1->trigger();
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  sigaction(SIGXFSZ, &oldAction, nullptr);
  QVERIFY(chosen->answered());
  QVERIFY(replace->answered());
  QVERIFY(failed->answered());
  QVERIFY2(error.startsWith("Cannot save " + path + ": ") &&
               error.endsWith(". The file on disk is as it was."),
           qPrintable(error));
  QCOMPARE(FileBytes(path), bytes);
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.txt"});
  QCOMPARE(Form1->windowTitle(), "VA-Roridu Database download program");
}

void Form1Test::keepsTheFileInAFolderThatTakesNoNewFile() {
  // A file the user may write in a folder where the user may not make a file: the new text
  // cannot be put beside it, and writing it in place could leave half of each.
  const QString folder = dir_.filePath("locked");
  const QString path = folder + "/page.txt";
  QVERIFY(QDir().mkdir(folder));
  WriteTestFile(path, "old text\r\n");
  QVERIFY(chmod(QFile::encodeName(dir_.path()).constData(), 0755) == 0);
  QVERIFY(chmod(QFile::encodeName(path).constData(), 0666) == 0);
  QVERIFY(chmod(QFile::encodeName(folder).constData(), 0555) == 0);
  // As a user whom the folder's permissions bind: the file-system identity is
  // the calling thread's own, so no other process or thread is involved.
  const bool root = geteuid() == 0;
  if (root) setfsuid(65534);
  const bool folder_writable =
      faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) == 0;
  QString reason;
  const bool written = !folder_writable && WriteReportFile(path, "new text", reason);
  if (root) setfsuid(0);
  chmod(QFile::encodeName(folder).constData(), 0755);
  QVERIFY2(!folder_writable, "the folder must refuse new files");
  QVERIFY(!written);
  QVERIFY2(reason.startsWith("Cannot save " + path + ": ") &&
               reason.endsWith(". The file on disk is as it was."),
           qPrintable(reason));
  QCOMPARE(FileBytes(path), "old text\r\n");
}

void Form1Test::printsAllNinePages() {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
  open(ReportBytes(ReportLines()));
  QTextCursor(Form1->Memo3->document()).insertText("TYPED ON PAGE 4");
  QTextCursor end(Form1->Memo8->document());
  end.movePosition(QTextCursor::End);
  end.insertText("THE LAST LINE OF PAGE 9");
  const QString pdf = dir_.filePath("report.pdf");
  auto printed = AnswerModal<QPrintDialog>([pdf](QPrintDialog* dialog) {
    auto* printers = dialog->findChild<QComboBox*>("printers");
    printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
    dialog->findChild<QLineEdit*>("filename")->setText(pdf);
    dialog->accept();
  });
  Form1->Print1->trigger();
  QVERIFY(printed->answered());

  QProcess convert;
  convert.start(pdftotext, {"-layout", pdf, "-"});
  QVERIFY(convert.waitForFinished(30000));
  QCOMPARE(convert.exitCode(), 0);
  const QString text = QString::fromUtf8(convert.readAllStandardOutput());
  qsizetype at = 0;
  for (const QByteArray& title : SectionTitles()) {
    at = text.indexOf(QString::fromLatin1(title), at);
    QVERIFY2(at >= 0, title.constData());  // every section, in page order
  }
  QVERIFY(text.contains("TYPED ON PAGE 4"));
  QVERIFY(text.indexOf("THE LAST LINE OF PAGE 9") > at);
}

void Form1Test::clipboardCommandsActOnThePageShown() {
  open(ReportBytes(ReportLines()));
  QClipboard* clipboard = QGuiApplication::clipboard();

  Form1->TabbedNotebook1->setCurrentIndex(2);
  Form1->Memo2->selectAll();
  Form1->Copy1->trigger();
  QCOMPARE(clipboard->text(), Form1->Memo2->toPlainText());

  Form1->TabbedNotebook1->setCurrentIndex(5);
  const QString before5 = Form1->Memo5->toPlainText();
  QTextCursor cursor(Form1->Memo5->document());
  cursor.movePosition(QTextCursor::End);
  Form1->Memo5->setTextCursor(cursor);
  Form1->Paste1->trigger();
  QCOMPARE(Form1->Memo5->toPlainText(), before5 + clipboard->text());

  Form1->TabbedNotebook1->setCurrentIndex(6);
  cursor = QTextCursor(Form1->Memo6->document());
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  const QString title = cursor.selectedText();
  Form1->Memo6->setTextCursor(cursor);
  const QString before2 = Form1->Memo2->toPlainText();
  Form1->Cut1->trigger();
  QVERIFY(title.startsWith("   MMC70:DIAL NUMBERING PLAN"));
  QCOMPARE(clipboard->text(), title);
  QVERIFY(!Form1->Memo6->toPlainText().contains(title));
  QCOMPARE(Form1->Memo2->toPlainText(), before2);
}

void Form1Test::fontGoesToEveryPage() {
  QFont chosen("DejaVu Serif");
  chosen.setPointSize(17);
  QFont startedFrom;
  auto answered = AnswerModal<QFontDialog>([&](QFontDialog* dialog) {
    startedFrom = dialog->currentFont();
    dialog->setCurrentFont(chosen);
    dialog->accept();
  });
  Form1->Font1->trigger();
  QVERIFY(answered->answered());
  QCOMPARE(startedFrom.family(), QApplication::font().family());  // not the pages' font
  QVERIFY(startedFrom.family() != Form1->Memo0->font().family());
  for (const QPlainTextEdit* page : Form1->Pages()) {
    QCOMPARE(page->font().family(), chosen.family());
    QCOMPARE(page->font().pointSize(), 17);
  }

  answered = AnswerModal<QFontDialog>([&](QFontDialog* dialog) {
    startedFrom = dialog->currentFont();
    dialog->reject();
  });
  Form1->Font1->trigger();
  QVERIFY(answered->answered());
  QCOMPARE(startedFrom.family(), chosen.family());  // the font it last returned
  QCOMPARE(Form1->Memo3->font().pointSize(), 17);
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
