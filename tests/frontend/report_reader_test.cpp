// Reading report files as DOS text lines.
#include <QBuffer>
#include <QTest>

#include "report_pages.h"

// Drives ReportReader over a device in memory, line by line until atEnd(), and checks
// MatchesMarker against the first marker.
class ReportReaderTest : public QObject {
  Q_OBJECT
private slots:
  void readsLines_data();
  void readsLines();
  void readsNothingAfterTheEnd();
  void matchesMarkers_data();
  void matchesMarkers();
};

void ReportReaderTest::readsLines_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("lines");
  const QString long255(255, 'x');
  QTest::newRow("report start") << QByteArray("\r\nab\r\ncd") << QStringList{"", "ab", "cd"};
  QTest::newRow("line feeds only") << QByteArray("ab\ncd\n") << QStringList{"ab", "cd"};
  QTest::newRow("last line ended") << QByteArray("ab\r\n") << QStringList{"ab"};
  QTest::newRow("empty file") << QByteArray() << QStringList{};
  QTest::newRow("ctrl-z ends the file") << QByteArray("ab\r\ncd\x1a" "ef\r\ngh")
                                        << QStringList{"ab", "cd"};
  // The end mark comes before any text, so there is not even an empty line.
  QTest::newRow("ctrl-z first") << QByteArray("\x1a\r\nab") << QStringList{};
  QTest::newRow("ctrl-z after a line end") << QByteArray("ab\r\n\x1a") << QStringList{"ab"};
  // The reader removes a CR only as part of a CR LF; a lone one stays in the line, at the end of
  // the file too.
  QTest::newRow("cr without lf stays") << QByteArray("a\rb\r\nc\r") << QStringList{"a\rb", "c\r"};
  // The rest of the long line is skipped up to its line break, so the next call returns "next".
  QTest::newRow("long line cut") << QByteArray(300, 'x') + "\r\nnext" << QStringList{long255, "next"};
  QTest::newRow("255 characters kept") << QByteArray(255, 'x') + "\r\n" << QStringList{long255};
  QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9\r\n") << QStringList{"café"};
}

void ReportReaderTest::readsLines() {
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, lines);
  // The buffer works on bytes itself, which must outlive it.
  QBuffer buffer(&bytes);
  QVERIFY(buffer.open(QIODevice::ReadOnly));
  ReportReader reader(buffer);
  // atEnd() is asked before each read, so it must be true at once for an empty file; otherwise the
  // list would get an empty line.
  QStringList read;
  while (!reader.atEnd()) read << reader.readLine();
  QCOMPARE(read, lines);
  // A Ctrl-Z or a cut line is ordinary input and must leave no error.
  QVERIFY(reader.errorString().isEmpty());
}

void ReportReaderTest::readsNothingAfterTheEnd() {
  QByteArray bytes("ab");
  QBuffer buffer(&bytes);
  QVERIFY(buffer.open(QIODevice::ReadOnly));
  ReportReader reader(buffer);
  QCOMPARE(reader.readLine(), "ab");
  QVERIFY(reader.atEnd());
  // Reading on past the end must give an empty line each time, so it is tried twice.
  QCOMPARE(reader.readLine(), "");
  QCOMPARE(reader.readLine(), "");
}

void ReportReaderTest::matchesMarkers_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("matches");
  QTest::newRow("title") << "   MMC21:CHANGE PASSCODE" << true;
  QTest::newRow("lower case") << "   mmc21:change passcode" << true;
  QTest::newRow("mixed case") << "   mMc21" << true;
  QTest::newRow("other number") << "   MMC22:CUSTOMER ON/OFF" << false;
  QTest::newRow("two blanks") << "  MMC21:CHANGE PASSCODE" << false;
  // Shorter than the marker, so it cannot match although it agrees as far as it goes.
  QTest::newRow("short") << "   MMC2" << false;
  QTest::newRow("empty") << "" << false;
}

void ReportReaderTest::matchesMarkers() {
  QFETCH(QString, line);
  QFETCH(bool, matches);
  QCOMPARE(MatchesMarker(line, SectionMarkers[0]), matches);
}

QTEST_GUILESS_MAIN(ReportReaderTest)
#include "report_reader_test.moc"
