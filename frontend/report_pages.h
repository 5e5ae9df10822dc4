// The nine report pages: the split of a report file at its section titles. Needs no window.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

constexpr int PageCount = 9;
constexpr int MaxStringLength = 255;  // longest line or choice string
constexpr int LinesPerPage = 301;     // a page without its title later in the file ends here

using PageLines = std::array<QStringList, PageCount>;

// Title prefixes that start pages 2 to 9.
extern const std::array<QString, PageCount - 1> SectionMarkers;

// The text lines of a file read as DOS text: CR LF or LF ends a line, a line end at the end of
// the file starts no further line, Ctrl-Z ends the file, a line keeps its first 255 characters
// and the rest of it is skipped. Bytes that are not UTF-8, and characters that a page would
// take as a line break (a CR of its own, U+2028, U+2029), become U+FFFD.
QStringList ReportFileLines(QByteArrayView bytes);

// First 8 characters equal the marker, letters compared without regard to case.
bool MatchesMarker(QStringView line, QStringView marker);

// Every line of the file on exactly one page, in file order. Page 1 starts with the file;
// each later page starts at the line that matches its marker, searched from where the page
// before ended. A page whose marker comes nowhere later in the file takes 301 lines and
// leaves the rest to the page after it; page 9 takes all that is left.
PageLines SplitReport(QByteArrayView bytes);

// A page's lines once its part of the report is in: the part, then empty lines up to the
// page's line count; every page but the last gets one empty line after its part.
QStringList FilledPage(const QStringList& part, int lineCount, bool lastPage);
