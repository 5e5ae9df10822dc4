// Reading a report file and writing a page, the two ways the window touches files.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

constexpr qint64 MaxReportFileSize = 16 * 1024 * 1024;

// Reads a regular file of at most 16 MB into bytes. Anything else (a pipe, a device, a
// folder, a larger file) is refused before a byte is read, and the size the file system
// gives is not trusted: the file is read to its end. On failure, returns false and reason
// holds the message for the error box.
bool ReadReportFile(const QString& path, QByteArray& bytes, QString& reason);

// Writes the lines as UTF-8, each followed by CR LF. The file is replaced whole, or written in
// place where its folder does not let a new file be made beside it. On failure, returns false
// and reason holds the message for the error box.
bool WriteTextLines(const QString& path, const QStringList& lines, QString& reason);
