#include "command_line.h"

namespace {
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
}  // namespace

QStringList SplitCommandLine(const QString& commandLine) {
  QStringList words;
  const qsizetype size = commandLine.size();
  qsizetype i = 0;
  for (;;) {
    while (i < size && IsBlank(commandLine[i])) ++i;
    if (i == size) return words;
    QString word;
    bool quoted = false;
    while (i < size && (quoted || !IsBlank(commandLine[i]))) {
      const QChar c = commandLine[i];
      if (c == u'\\') {
        qsizetype backslashes = 0;
        while (i < size && commandLine[i] == u'\\') ++backslashes, ++i;
        if (i < size && commandLine[i] == u'"') {
          word += QString(backslashes / 2, u'\\');
          if (backslashes % 2 == 1) {
            word += u'"';
            ++i;
          }
        } else {
          word += QString(backslashes, u'\\');
        }
      } else if (c == u'"') {
        if (quoted && i + 1 < size && commandLine[i + 1] == u'"') {
          word += u'"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        word += c;
        ++i;
      }
    }
    words << word;
  }
}

QString QuotedWord(const QString& word) {
  if (!word.isEmpty() && !word.contains(u' ') && !word.contains(u'\t') && !word.contains(u'"'))
    return word;
  QString quoted = "\"";
  qsizetype backslashes = 0;
  for (const QChar c : word) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote is escaped.
    quoted += QString(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted += QString(2 * backslashes, u'\\');  // before the closing quote
  return quoted + u'"';
}
