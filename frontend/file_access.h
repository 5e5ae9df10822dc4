// Reading and writing a report file, the two ways the window touches files.
#pragma once

#include <QByteArray>
#include <QString>

constexpr qint64 MaxReportFileSize = 16 * 1024 * 1024;

// Reads a regular file of at most 16 MB into bytes. Anything else (a pipe, a device, a
// folder, a larger file) is refused before a byte is read, and the size the file system
// gives is not trusted: the file is read to its end. On failure, returns false and reason
// holds the message for the error box.
bool ReadReportFile(const QString& path, QByteArray& bytes, QString& reason);

// Replaces the file whole with the bytes: they go to a new file beside it, which takes its
// place only once all are written, so a write that fails leaves the file as it was. On
// failure, returns false and reason holds the message for the error box.
bool WriteReportFile(const QString& path, const QByteArray& bytes, QString& reason);
