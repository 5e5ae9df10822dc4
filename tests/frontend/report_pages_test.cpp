// Reading report files as DOS text lines and splitting them over the nine pages.
#include <QTest>

#include "report_file.h"
#include "report_pages.h"

namespace {
using Starts = QList<int>;  // the first line of each page, then the line count

// Where each page starts in a report: page 1 at the start of the file, each later page at
// its title, searched from the start of the page before; pages after the end of the file
// start there.
Starts TitleStarts(const QStringList& lines) {
  // The line count at the end lets page k be cut from starts[k] to starts[k + 1], the last page
  // included.
  Starts starts{0};
  for (const QString& marker : SectionMarkers) {
    // After a missing title the search starts at the line count and finds nothing, so the pages
    // after it are empty too.
    const int title = IndexOf(lines, marker, starts.last());
    starts << (title < 0 ? int(lines.size()) : title);
  }
  starts << int(lines.size());
  return starts;
}

// Lines without any section title, each ended by CR LF, so that count is also the number of lines
// read back.
QByteArray Numbered(int count) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i) bytes += "line " + QByteArray::number(i) + "\r\n";
  return bytes;
}
}  // namespace

// Tests the steps between a file and its pages one by one: reading lines, finding titles,
// splitting, filling a page and taking its part back. The last test chains them into a round trip.
// Qt Test runs each slot once for every row of the slot of the same name ending in _data.
class ReportPagesTest : public QObject {
  Q_OBJECT
private slots:
  void readsLines_data();
  void readsLines();
  void matchesMarkers_data();
  void matchesMarkers();
  void splitsEveryLineOntoOnePage_data();
  void splitsEveryLineOntoOnePage();
  void fillsAPage_data();
  void fillsAPage();
  void takesThePartBack_data();
  void takesThePartBack();
  void writesBackWhatItRead_data();
  void writesBackWhatItRead();
};

void ReportPagesTest::readsLines_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("lines");
  const QString long255(255, 'x');
  const QString bad(QChar::ReplacementCharacter);
  // The line break at the start of a report counts as an empty first line.
  QTest::newRow("report start") << QByteArray("\r\nab\r\ncd") << QStringList{"", "ab", "cd"};
  QTest::newRow("line feeds only") << QByteArray("ab\ncd\n") << QStringList{"ab", "cd"};
  QTest::newRow("last line ended") << QByteArray("ab\r\n") << QStringList{"ab"};
  QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""};
  QTest::newRow("empty file") << QByteArray() << QStringList{};
  // The literal is in two pieces because "\x1aef" would be read as one long hex escape. The text
  // before the Ctrl-Z still counts as a line; the rest of the file is dropped, later lines
  // included.
  QTest::newRow("ctrl-z ends the file") << QByteArray("ab\r\ncd\x1a" "ef\r\ngh")
                                        << QStringList{"ab", "cd"};
  QTest::newRow("ctrl-z first") << QByteArray("\x1a\r\nab") << QStringList{};
  QTest::newRow("ctrl-z after a line end") << QByteArray("ab\r\n\x1a") << QStringList{"ab"};
  // The 45 characters over the limit are dropped and do not turn up as a line of their own.
  QTest::newRow("long line cut") << QByteArray(300, 'x') + "\r\nnext" << QStringList{long255, "next"};
  QTest::newRow("255 characters kept") << QByteArray(255, 'x') + "\r\n" << QStringList{long255};
  QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9\r\n") << QStringList{"café"};
  // Each undecodable byte becomes one replacement character, so two stand between "a" and "b".
  QTest::newRow("not utf-8") << QByteArray("a\xff\xfe" "b\r\nc") << QStringList{"a" + bad + bad + "b", "c"};
  // Characters that would start another line on a page stay inside their line.
  QTest::newRow("cr without lf") << QByteArray("a\rb\r\nc\r") << QStringList{"a" + bad + "b", "c" + bad};
  // The three bytes are UTF-8 for U+2029, one character, so a single replacement takes their
  // place.
  QTest::newRow("paragraph separator") << QByteArray("a\xe2\x80\xa9" "b") << QStringList{"a" + bad + "b"};
  QTest::newRow("line separator") << QByteArray("a\xe2\x80\xa8" "b") << QStringList{"a" + bad + "b"};
  // U+FDD0 and U+FDD1, which Qt's text documents use inside to mark the start and end of a frame.
  QTest::newRow("frame characters") << QByteArray("a\xef\xb7\x90" "b\xef\xb7\x91") << QStringList{"a" + bad + "b" + bad};
  // The explicit length is needed, as the constructor would otherwise stop at the NUL.
  QTest::newRow("NUL") << QByteArray("a\0b", 3) << QStringList{QString("a") + QChar(0) + "b"};
}

void ReportPagesTest::readsLines() {
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, lines);
  QCOMPARE(ReportFileLines(bytes), lines);
}

void ReportPagesTest::matchesMarkers_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("matches");
  QTest::newRow("title") << "   MMC21:CHANGE PASSCODE" << true;
  QTest::newRow("lower case") << "   mmc21:change passcode" << true;
  QTest::newRow("mixed case") << "   mMc21" << true;
  QTest::newRow("other number") << "   MMC22:CUSTOMER ON/OFF" << false;
  // The blanks belong to the marker: two instead of three do not match.
  QTest::newRow("two blanks") << "  MMC21:CHANGE PASSCODE" << false;
  QTest::newRow("short") << "   MMC2" << false;
  QTest::newRow("empty") << "" << false;
}

void ReportPagesTest::matchesMarkers() {
  QFETCH(QString, line);
  QFETCH(bool, matches);
  // The first marker stands for the others here; the rows are written for MMC21.
  QCOMPARE(MatchesMarker(line, SectionMarkers[0]), matches);
}

void ReportPagesTest::splitsEveryLineOntoOnePage_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<Starts>("starts");  // empty: at the titles

  // Reports the downloader wrote; parts of 220, 318 and 609 lines among them.
  QTest::newRow("sample office") << TestData("downloaded_report.txt") << Starts{};
  QTest::newRow("random image") << TestData("random_image_report.txt") << Starts{};
  QTest::newRow("complete report") << ReportBytes(ReportLines()) << Starts{};
  QTest::newRow("first section of 350 rows") << ReportBytes(ReportLines(350)) << Starts{};
  QList<QByteArray> lines = ReportLines();
  lines[IndexOf(TextLines(ReportBytes(lines)), "   MMC50") - 1].replace("MMC50", "mmc50");
  QTest::newRow("title in lower case") << ReportBytes(lines) << Starts{};
  lines = ReportLines();
  QTest::newRow("file ends before MMC50")
      << ReportBytes(lines.mid(0, IndexOf(TextLines(ReportBytes(lines)), "   MMC50") - 2)) << Starts{};
  // Ten zeros written out, because an empty list would mean starts at the titles.
  QTest::newRow("empty file") << QByteArray() << Starts(10, 0);

  // Without its title further on, a page ends after 301 lines.
  QTest::newRow("no titles") << Numbered(3000)
                             << Starts{0, 301, 602, 903, 1204, 1505, 1806, 2107, 2408, 3000};
  QTest::newRow("no titles, short") << Numbered(400) << Starts{0, 301, 400, 400, 400, 400, 400, 400, 400, 400};
  lines = ReportLines(350);
  // Read before the title is spoiled, so that TitleStarts still finds every other page's start.
  const QStringList read = TextLines(ReportBytes(lines));
  lines[IndexOf(read, "   MMC21") - 1] = ReportLine("   MMC2I:CHANGE PASSCODE");
  Starts starts = TitleStarts(read);
  starts[1] = 301;
  QTest::newRow("first title missing") << ReportBytes(lines) << starts;
  lines = ReportLines();
  lines.insert(2, ReportLine("   MMC90:CUSTOMER USE MMC"));  // found only on its own page
  QTest::newRow("a later title early") << ReportBytes(lines) << Starts{};
}

void ReportPagesTest::splitsEveryLineOntoOnePage() {
  QFETCH(QByteArray, bytes);
  QFETCH(Starts, starts);
  const QStringList lines = TextLines(bytes);
  // The expected starts come from TextLines and IndexOf, not from the code under test. TextLines
  // neither cuts long lines nor stops at Ctrl-Z, so the rows must do without both.
  if (starts.isEmpty()) starts = TitleStarts(lines);
  const PageLines pages = SplitReport(bytes);
  for (int k = 0; k < PageCount; ++k)
    QCOMPARE(pages[k], lines.mid(starts[k], starts[k + 1] - starts[k]));
}

// A page is filled with empty lines up to lineCount, but any page except the last gets at least
// one: two lines at a lineCount of 2 become three. The last page gets none once it is long enough.
void ReportPagesTest::fillsAPage_data() {
  QTest::addColumn<QStringList>("part");
  QTest::addColumn<int>("lineCount");
  QTest::addColumn<bool>("lastPage");
  QTest::addColumn<QStringList>("page");
  QTest::newRow("short part") << QStringList{"a", "b"} << 4 << false << QStringList{"a", "b", "", ""};
  QTest::newRow("part as long as the page") << QStringList{"a", "b"} << 2 << false
                                            << QStringList{"a", "b", ""};
  QTest::newRow("long part") << QStringList{"a", "b", "c"} << 2 << false << QStringList{"a", "b", "c", ""};
  QTest::newRow("no part") << QStringList{} << 2 << false << QStringList{"", ""};
  QTest::newRow("last page, short part") << QStringList{"a"} << 3 << true << QStringList{"a", "", ""};
  QTest::newRow("last page, long part") << QStringList{"a", "b", "c"} << 2 << true
                                        << QStringList{"a", "b", "c"};
}

void ReportPagesTest::fillsAPage() {
  QFETCH(QStringList, part);
  QFETCH(int, lineCount);
  QFETCH(bool, lastPage);
  QFETCH(QStringList, page);
  QCOMPARE(FilledPage(part, lineCount, lastPage), page);
  // The difference in size is the number of empty lines added; taking that many off again must
  // give back the part.
  QCOMPARE(PagePart(page, int(page.size() - part.size())), part);
}

void ReportPagesTest::takesThePartBack_data() {
  QTest::addColumn<QStringList>("page");
  QTest::addColumn<int>("emptySlots");
  QTest::addColumn<QStringList>("part");
  QTest::newRow("slots as filled") << QStringList{"a", "b", "", ""} << 2 << QStringList{"a", "b"};
  // Three empty lines end this page but only two are slots, so one stays as part of the text.
  QTest::newRow("part ending with an empty line") << QStringList{"a", "", "", ""} << 2
                                                  << QStringList{"a", ""};
  // With text in the last line nothing at the end is empty, so no line goes, not even the empty
  // one in between.
  QTest::newRow("text typed into the last slot") << QStringList{"a", "", "typed"} << 2
                                                 << QStringList{"a", "", "typed"};
  // The slot count is an upper limit: one empty line is left to remove, and "a" stays although
  // three slots were given.
  QTest::newRow("slots deleted") << QStringList{"a", ""} << 3 << QStringList{"a"};
  QTest::newRow("all slots") << QStringList{""} << 5 << QStringList{};
}

void ReportPagesTest::takesThePartBack() {
  QFETCH(QStringList, page);
  QFETCH(int, emptySlots);
  QFETCH(QStringList, part);
  QCOMPARE(PagePart(page, emptySlots), part);
}

void ReportPagesTest::writesBackWhatItRead_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("whole");  // read without loss, so written back byte for byte
  QTest::newRow("sample office") << TestData("downloaded_report.txt") << true;
  QTest::newRow("random image") << TestData("random_image_report.txt") << true;
  QTest::newRow("first section of 350 rows") << ReportBytes(ReportLines(350)) << true;
  QTest::newRow("no titles") << Numbered(3000) << true;
  QTest::newRow("empty file") << QByteArray() << true;
  QTest::newRow("line breaks only") << QByteArray("\r\n\r\n") << true;
  QTest::newRow("no leading line break") << QByteArray("ab\r\n   MMC21:X\r\ncd") << true;
  // The file begins with a title, so page 1 has no lines at all and must not add one when written.
  QTest::newRow("empty pages") << QByteArray("   MMC21:X\r\n   MMC31:Y") << true;
  // Empty lines of the file's own sit right before the slots here; only the slot count tells them
  // apart.
  QTest::newRow("parts ending with empty lines")
      << QByteArray("\r\na\r\n\r\n   MMC21:X\r\n\r\n\r\n   MMC31:Y\r\n\r\n") << true;
  QTest::newRow("LF alone") << QByteArray("\nab\n   MMC21:X\ncd") << true;
  QTest::newRow("LF alone, last line ended") << QByteArray("ab\n   MMC21:X\ncd\n") << true;
  QTest::newRow("CR LF, last line ended") << QByteArray("\r\nab\r\ncd\r\n") << true;
  QTest::newRow("no-break space and UTF-8") << QByteArray("\r\nA\xc2\xa0" "B caf\xc3\xa9") << true;
  // What Open cannot keep is lost, but reading the file written gives the same pages.
  QTest::newRow("ctrl-z and more") << QByteArray("ab\r\ncd\x1a" "ef\r\n") << false;
  QTest::newRow("long line") << QByteArray(300, 'x') + "\r\nnext" << false;
  QTest::newRow("cr alone") << QByteArray("a\rb\r\nc") << false;
  QTest::newRow("not utf-8") << QByteArray("a\xff\r\nb") << false;
  // For a false row only the pages are compared, not the bytes.
  QTest::newRow("mixed line breaks") << QByteArray("a\r\nb\nc\n") << false;
}

// Open's split and Save's writing, without a window: each page filled with its empty slots,
// its part taken back, the parts written one after the other.
void ReportPagesTest::writesBackWhatItRead() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, whole);
  const PageLines pages = SplitReport(bytes);
  QStringList lines;
  for (int k = 0; k < PageCount; ++k) {
    // A part of 220 lines is longer than the 201 asked for, so its page has 221, or 220 if it is
    // the last.
    const QStringList page = FilledPage(pages[k], 201, k == PageCount - 1);
    lines += PagePart(page, int(page.size() - pages[k].size()));
  }
  // The lines alone do not tell CR LF from LF, nor whether the last line was ended, so this comes
  // from the original bytes.
  const QByteArray written = ReportFileBytes(lines, LineEndsOf(bytes));
  if (whole) QCOMPARE(written, bytes);
  // Checked for every row: even where bytes were lost, a second reading must not change the pages
  // again.
  QCOMPARE(SplitReport(written), pages);
}

// No GUI application is created, so the test needs no display.
QTEST_GUILESS_MAIN(ReportPagesTest)
#include "report_pages_test.moc"
