// The nine report pages: reading a report file and splitting it at the section titles.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <array>

constexpr int PageCount = 9;
constexpr int MaxStringLength = 255;    // longest line or choice string
constexpr int LinesPerPage = 301;       // most lines placed on one page
constexpr int LastEmptiedLine = 300;    // Open and Close empty lines 0 to this

using PageLines = std::array<QStringList, PageCount>;

// Title prefixes that start pages 2 to 9.
extern const std::array<QString, PageCount - 1> SectionMarkers;

// Reads DOS text lines: CR LF or LF ends a line, Ctrl-Z ends the file, a line keeps its
// first 255 characters and the rest of it is skipped.
class ReportReader {
public:
  explicit ReportReader(QIODevice& file) : file_(file) {}
  bool atEnd();
  QString readLine();  // empty at the end of the file
  const QString& errorString() const { return error_; }  // empty while reading goes well

private:
  bool getByte(char& c);
  QIODevice& file_;
  bool end_ = false;
  QString error_;
};

// First 8 characters equal the marker, letters compared without regard to case.
bool MatchesMarker(const QString& line, const QString& marker);

// Text of a line slot; a line beyond the page's last one is left alone.
void ReplaceLine(QStringList& page, int line, const QString& text);

// Empties lines 0 to 300 of every page; the lines stay.
void EmptyPages(PageLines& pages);

// Empties the pages and fills them from the report.
void ReadReport(ReportReader& in, PageLines& pages);
