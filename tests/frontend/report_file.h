// Report files as the downloader writes them, and other files to open.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The section titles of a complete report, in file order.
QList<QByteArray> SectionTitles();

// A report line: the text in columns 0 to 78, blank-filled, columns 1 and 78 blank.
QByteArray ReportLine(const QByteArray& text);

// The lines of a complete report; the first section has the given number of rows.
QList<QByteArray> ReportLines(int firstSectionRows = 6);

// The file's bytes: CR LF before every line, no line end after the last.
QByteArray ReportBytes(const QList<QByteArray>& lines);

// The lines of a report file as a reader sees them: the empty first line, then the lines.
QList<QByteArray> FileLines(const QList<QByteArray>& lines);

// Writes a file; the test fails if it cannot.
void WriteTestFile(const QString& path, const QByteArray& bytes);
