#include "report_pages.h"

const std::array<QString, PageCount - 1> SectionMarkers = {
    "   MMC21", "   MMC31", "   MMC40", "   MMC50", "   MMC60", "   MMC70", "   MMC80", "   MMC90",
};

namespace {
constexpr char CtrlZ = '\x1a';
constexpr qsizetype MaxLineBytes = MaxStringLength * 4;  // 255 characters of UTF-8
}  // namespace

bool ReportReader::getByte(char& c) {
  if (end_) return false;
  if (file_.getChar(&c) && c != CtrlZ) return true;
  if (c != CtrlZ && !file_.atEnd()) error_ = file_.errorString();
  end_ = true;
  return false;
}

bool ReportReader::atEnd() {
  if (!end_) {
    char c;
    if (file_.peek(&c, 1) != 1) {
      if (!file_.atEnd()) error_ = file_.errorString();
      end_ = true;
    } else if (c == CtrlZ) {
      end_ = true;
    }
  }
  return end_;
}

QString ReportReader::readLine() {
  QByteArray bytes;
  bool lineEnd = false, lastCr = false, cut = false;
  char c;
  while (getByte(c)) {
    if (c == '\n') {
      lineEnd = true;
      break;
    }
    lastCr = c == '\r';
    if (bytes.size() < MaxLineBytes)
      bytes.append(c);
    else
      cut = true;
  }
  if (lineEnd && lastCr && !cut) bytes.chop(1);  // CR LF is one line break
  return QString::fromUtf8(bytes).left(MaxStringLength);
}

bool MatchesMarker(const QString& line, const QString& marker) {
  return line.size() >= marker.size() &&
         QStringView(line).left(marker.size()).compare(marker, Qt::CaseInsensitive) == 0;
}

void ReplaceLine(QStringList& page, int line, const QString& text) {
  if (line < page.size()) page[line] = text;
}

void EmptyPages(PageLines& pages) {
  for (QStringList& page : pages)
    for (int i = 0; i <= LastEmptiedLine && i < page.size(); ++i) page[i].clear();
}

void ReadReport(ReportReader& in, PageLines& pages) {
  QString line = in.readLine();
  EmptyPages(pages);
  for (int k = 0; k < PageCount - 1; ++k) {
    for (int i = 0; i < LinesPerPage; ++i) {
      if (MatchesMarker(line, SectionMarkers[k])) {
        ReplaceLine(pages[k + 1], 0, line);
        break;
      }
      ReplaceLine(pages[k], i, line);
      ReplaceLine(pages[k], i + 1, QString());
      line = in.readLine();
    }
  }
  QStringList& last = pages[PageCount - 1];
  int i = 0;
  for (; !in.atEnd(); ++i) {
    ReplaceLine(last, i, line);
    ReplaceLine(last, i + 1, QString());
    line = in.readLine();
  }
  ReplaceLine(last, i, line);
}
