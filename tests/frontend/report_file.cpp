#include "report_file.h"

#include <QFile>
#include <QTest>

QList<QByteArray> SectionTitles() {
  return {
      "MMC00,MMC10,MMC12,MMC14,MMC30", "MMC11: CALL FORWARD", "MMC17: STATION SPEED DIAL",
      "MMC21:CHANGE PASSCODE", "MMC22:CUSTOMER ON/OFF", "MMC23:PAGE ZONE", "MMC24:BARGE IN",
      "MMC25:HOT/WARM LINE", "MMC26:ALARM REMINDER", "MMC27:VACANT MESSAGE", "MMC31:TRUNK USE",
      "MMC32:INTERCOM USE", "MMC33:ASSIGN DOOR RING", "MMC34:PICKUP GROUP",
      "MMC35:ASSIGN STATION GROUP", "MMC36:ASSIGN BOSS/SECRATARY", "MMC37:ASSIGN ADD-ON MODULE",
      "MMC38:SLT DIAL TYPE", "MMC39:DATA LINE", "MMC40,MMC41,MMC42,MMC43,MMC44",
      "MMC45:TRUNK GROUP", "MMC46:ASSIGN DISA LINE", "MMC50:SYSTEM TIMER",
      "MMC51:TONE/RING CADENCE", "MMC52:SYSTEM WIDE COUNTER", "MMC53:TRUNK WIDE TIMER",
      "MMC54:MAKE/BREAK RATIO", "MMC56:ASSIGN AUTO NIGHT TIME", "MMC57:CALL COST",
      "MMC60:TOLL DENY TABLE", "MMC61:TOLL ALLOW TABLE", "MMC62:PBX ACCESS CODE",
      "MMC63:AUTHORIZATION CODE", "MMC64:OVERRIDE TABLE", "MMC65:ASSIGN WILD CHARACTER",
      "MMC66:SYSTEM SPEED DIAL TOLL RESTRICTION", "MMC67:ASSIGN SYSTEM SPEED DIAL",
      "MMC70:DIAL NUMBERING PLAN", "MMC71 SYSTEM KEY PROGRAMMING", "MMC72 STATION KEY PROGRAMMING",
      "MMC80:IO PARAMETER", "MMC81:SMDR OPTION", "MMC84:ASSIGN VM/AA PORT", "MMC85:VM/AA OPTIONS",
      "MMC90:CUSTOMER USE MMC",
  };
}

QByteArray ReportLine(const QByteArray& text) {
  // Pads or cuts to exactly 79 bytes, so the writes to columns 1 and 78 stay in range even for an
  // empty text.
  QByteArray line = text.leftJustified(79, ' ', true);
  line[1] = ' ';
  line[78] = ' ';
  return line;
}

QList<QByteArray> ReportLines(int firstSectionRows) {
  // 2 + 76 + 1 = 79 bytes, as long as the lines from ReportLine.
  const QByteArray rule = "  " + QByteArray(76, '-') + " ";
  QList<QByteArray> lines;
  bool first = true;
  for (const QByteArray& title : SectionTitles()) {
    lines << ReportLine("") << ReportLine("   " + title) << rule;
    lines << ReportLine("  | STN |  NAME        | VALUE  |") << rule;
    // A section has six lines besides its rows: 12 lines with 6 rows, 356 with 350.
    const int rows = first ? firstSectionRows : 6;
    for (int row = 0; row < rows; ++row)
      lines << ReportLine("  | " + QByteArray::number(200 + row).rightJustified(3) + " | " +
                          title.left(5) + " ROW    | " + QByteArray::number(row).rightJustified(6) +
                          " |");
    lines << rule;
    first = false;
  }
  return lines;
}

QByteArray ReportBytes(const QList<QByteArray>& lines) {
  QByteArray bytes;
  for (const QByteArray& line : lines) bytes += "\r\n" + line;
  return bytes;
}

void WriteTestFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // By default a failed check returns from this helper only; the calling test runs on with the
  // failure recorded.
  QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
  QCOMPARE(file.write(bytes), bytes.size());
}

void WriteProgram(const QString& path, const QByteArray& script) {
  WriteTestFile(path, script);
  QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QStringList Recorded(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {"(not started)"};
  QStringList words = QString::fromUtf8(file.readAll()).split(QChar(0));
  // The NUL after the last word leaves an empty piece at the end: "a", NUL, "b", NUL splits into
  // three. An empty word before it is kept.
  words.removeLast();
  return words;
}

QByteArray TestData(const QString& name) {
  QFile file(QStringLiteral(FRONTEND_TEST_DATA "/") + name);
  // Ends the whole test program, as there is no useful result to hand back.
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(file.fileName()));
  return file.readAll();
}

QStringList TextLines(const QByteArray& bytes) {
  QStringList lines;
  for (const QByteArray& line : bytes.split('\n'))
    lines << QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line);
  // "ab\n" splits into "ab" and an empty piece, and no bytes at all into one empty piece; neither
  // is a line.
  if (bytes.endsWith('\n') || bytes.isEmpty()) lines.removeLast();
  return lines;
}

int IndexOf(const QStringList& lines, const QString& start, int from) {
  for (int i = from; i < lines.size(); ++i)
    if (lines[i].startsWith(start, Qt::CaseInsensitive)) return i;
  return -1;
}
