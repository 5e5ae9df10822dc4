#include "file_access.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Why the file is no report file, or empty if it may be one.
QString Refusal(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return QString("it is %1").arg(KindOf(info.st_mode));
  if (info.st_size > MaxReportFileSize) return "it is larger than 16 MB";
  return {};
}

QString NotAReport(const QString& path, const QString& why) {
  return QString("Cannot open %1: not a report file (%2).").arg(path, why);
}

QString SystemError(const char* what, const QString& path, int error) {
  return QString("Cannot %1 %2: %3.").arg(what, path, QString::fromLocal8Bit(std::strerror(error)));
}
}  // namespace

bool ReadReportFile(const QString& path, QByteArray& bytes, QString& reason) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info;
  // Looked at before it is opened: opening a device or a pipe may wait or act on it.
  if (stat(name.constData(), &info) != 0) {
    reason = SystemError("open", path, errno);
    return false;
  }
  if (const QString why = Refusal(info); !why.isEmpty()) {
    reason = NotAReport(path, why);
    return false;
  }
  const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = SystemError("open", path, errno);
    return false;
  }
  QString why;
  if (fstat(fd, &info) != 0) {  // it may have been replaced since
    reason = SystemError("open", path, errno);
  } else if (why = Refusal(info); !why.isEmpty()) {
    reason = NotAReport(path, why);
  } else {
    // Room for what the size promises and one byte more, to see the end at once.
    QByteArray read(std::clamp<qint64>(info.st_size + 1, 64 * 1024, MaxReportFileSize + 1),
                    Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
      if (size == read.size()) {
        if (size > MaxReportFileSize) {
          reason = NotAReport(path, "it is larger than 16 MB");
          break;
        }
        read.resize(std::min<qint64>(2 * size, MaxReportFileSize + 1));
      }
      const ssize_t n = ::read(fd, read.data() + size, read.size() - size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        reason = SystemError("read", path, errno);
        break;
      }
      if (n == 0) {
        read.resize(size);
        bytes = std::move(read);
        break;
      }
      size += n;
    }
  }
  close(fd);
  return reason.isEmpty();
}

bool WriteReportFile(const QString& path, const QByteArray& bytes, QString& reason) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
    return true;
  reason = QString("Cannot save %1: %2. The file on disk is as it was.").arg(path, file.errorString());
  return false;
}
