// The front end's split of an arbitrary file into the nine pages. Every line
// of the file lands on exactly one page, in file order, and no page line is
// longer than 255 characters or holds a character that would break it. The
// pages written back as Save writes them read as the same pages again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "report_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = ReportFileLines(bytes);
    const PageLines pages = SplitReport(bytes);

    QStringList joined;
    for (const QStringList& page : pages) joined += page;
    if (joined != lines) std::abort();
    for (const QString& line : lines) {
        if (line.size() > MaxStringLength) std::abort();
        for (QChar c : line)
            if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) std::abort();
    }

    QStringList parts;
    for (int k = 0; k < PageCount; ++k) {
        const QStringList page = FilledPage(pages[k], 201, k == PageCount - 1);
        parts += PagePart(page, int(page.size() - pages[k].size()));
    }
    if (parts != lines) std::abort();
    if (SplitReport(ReportFileBytes(parts, LineEndsOf(bytes))) != pages) std::abort();
    return 0;
}
