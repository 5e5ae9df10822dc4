// The nine report pages: the split of a report file at its section titles, and the file
// written back from them. Needs no window.
#pragma once

#include <QByteArray>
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

// How a file's lines end, so that they are written back as they were read.
struct LineEnds {
  QByteArray lineBreak = "\r\n";  // "\n" if the file ends its lines with LF alone
  bool lastLineEnded = false;     // the last line has a line break too
};
LineEnds LineEndsOf(QByteArrayView bytes);

// The lines, each but the last followed by the line break, and the last too if it was. Of a
// file that ReportFileLines reads without loss, ReportFileBytes(ReportFileLines(f),
// LineEndsOf(f)) is the file again, byte for byte.
QByteArray ReportFileBytes(const QStringList& lines, const LineEnds& ends);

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

// The page's part of the report again: its lines without the empty slots that FilledPage
// added (emptySlots lines at the end), as many of them as are still empty at the end.
QStringList PagePart(const QStringList& page, int emptySlots);
