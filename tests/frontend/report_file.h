// Report files as the downloader writes them, and other files to open.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The section titles of a complete report, in file order.
QList<QByteArray> SectionTitles();

// A report line: the text in columns 0 to 78, blank-filled, columns 1 and 78 blank.
QByteArray ReportLine(const QByteArray& text);

// The lines of a complete report; the first section has the given number of rows.
QList<QByteArray> ReportLines(int firstSectionRows = 6);

// The file's bytes: CR LF before every line, no line end after the last.
QByteArray ReportBytes(const QList<QByteArray>& lines);

// A file of tests/frontend/data: "downloaded_report.txt" (the sample office of the simulator,
// seed 1) or "random_image_report.txt" (the simulator's random image, seed 42), both as
// qv_5170 wrote them.
QByteArray TestData(const QString& name);

// The lines of a file: LF or CR LF ends a line, a line end at the end starts no further line.
QStringList TextLines(const QByteArray& bytes);

// Index of the first line from `from` on that begins with the text, letters compared without
// regard to case; -1 if there is none.
int IndexOf(const QStringList& lines, const QString& start, int from = 0);

// Writes a file; the test fails if it cannot.
void WriteTestFile(const QString& path, const QByteArray& bytes);

// Writes a program that its owner may run; the test fails if it cannot.
void WriteProgram(const QString& path, const QByteArray& script);

// The words a program recorded in the file, each ended by a NUL, or "(not started)" if the
// file cannot be read.
QStringList Recorded(const QString& file);
