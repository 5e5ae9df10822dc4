#include "report_pages.h"

#include <algorithm>

const std::array<QString, PageCount - 1> SectionMarkers = {
    "   MMC21", "   MMC31", "   MMC40", "   MMC50", "   MMC60", "   MMC70", "   MMC80", "   MMC90",
};

namespace {
constexpr char CtrlZ = '\x1a';
constexpr qsizetype MaxLineBytes = MaxStringLength * 4;  // at least 255 characters of UTF-8

// A character that a text page would take as a line break, or as its own frame markers.
bool BreaksAPageLine(QChar c) {
  switch (c.unicode()) {
  case u'\r':
  case QChar::LineSeparator:
  case QChar::ParagraphSeparator:
  case 0xfdd0:
  case 0xfdd1:
    return true;
  default:
    return false;
  }
}

// Ctrl-Z ends a DOS text file.
QByteArrayView BeforeCtrlZ(QByteArrayView bytes) {
  return bytes.first(std::find(bytes.begin(), bytes.end(), CtrlZ) - bytes.begin());
}

QString LineText(QByteArrayView bytes) {
  QString text = QString::fromUtf8(bytes.first(std::min(bytes.size(), MaxLineBytes)));
  if (text.size() > MaxStringLength)
    text.truncate(text[MaxStringLength - 1].isHighSurrogate() ? MaxStringLength - 1 : MaxStringLength);
  for (QChar& c : text)
    if (BreaksAPageLine(c)) c = QChar::ReplacementCharacter;
  return text;
}
}  // namespace

QStringList ReportFileLines(QByteArrayView bytes) {
  const QByteArrayView text = BeforeCtrlZ(bytes);
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  QStringList lines;
  for (const char* at = begin; at < end;) {
    const char* lineEnd = std::find(at, end, '\n');
    const char* textEnd = lineEnd;
    if (lineEnd < end && textEnd > at && textEnd[-1] == '\r') --textEnd;  // CR LF is one line break
    lines << LineText(QByteArrayView(at, textEnd - at));
    at = lineEnd < end ? lineEnd + 1 : end;
  }
  return lines;
}

LineEnds LineEndsOf(QByteArrayView bytes) {
  const QByteArrayView text = BeforeCtrlZ(bytes);
  LineEnds ends;
  if (text.contains('\n') && !text.contains("\r\n")) ends.lineBreak = "\n";
  ends.lastLineEnded = text.endsWith('\n');
  return ends;
}

QByteArray ReportFileBytes(const QStringList& lines, const LineEnds& ends) {
  QByteArray bytes;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) bytes += ends.lineBreak;
    bytes += lines[i].toUtf8();
  }
  if (ends.lastLineEnded && !lines.isEmpty()) bytes += ends.lineBreak;
  return bytes;
}

bool MatchesMarker(QStringView line, QStringView marker) {
  return line.size() >= marker.size() &&
         line.left(marker.size()).compare(marker, Qt::CaseInsensitive) == 0;
}

PageLines SplitReport(QByteArrayView bytes) {
  const QStringList lines = ReportFileLines(bytes);
  const qsizetype count = lines.size();
  std::array<qsizetype, PageCount - 1> lastTitle;  // the last line that matches each marker
  lastTitle.fill(-1);
  for (qsizetype i = 0; i < count; ++i)
    for (int k = 0; k < PageCount - 1; ++k)
      if (MatchesMarker(lines[i], SectionMarkers[k])) lastTitle[k] = i;

  PageLines pages;
  qsizetype next = 0;
  for (int k = 0; k < PageCount - 1; ++k) {
    const qsizetype start = next;
    while (next < count && !MatchesMarker(lines[next], SectionMarkers[k]) &&
           (next - start < LinesPerPage || lastTitle[k] > next))
      ++next;
    pages[k] = lines.mid(start, next - start);
  }
  pages[PageCount - 1] = lines.mid(next);
  return pages;
}

QStringList FilledPage(const QStringList& part, int lineCount, bool lastPage) {
  QStringList page = part;
  if (!lastPage) page << QString();
  while (page.size() < lineCount) page << QString();
  return page;
}

QStringList PagePart(const QStringList& page, int emptySlots) {
  qsizetype end = page.size();
  while (emptySlots > 0 && end > 0 && page[end - 1].isEmpty()) --end, --emptySlots;
  return page.first(end);
}
