/*
 * Builds a C stdio stream on fopencookie that translates line ends between the program and the
 * file. The callbacks share one text_file, which holds the descriptor, a read buffer and a note of
 * a CR still waiting for its successor. Reads go through that buffer a byte at a time, writes go
 * straight to the descriptor, and closing the stream frees the text_file.
 */
#include "platform/text_stream.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace pc::hw {

namespace {

struct text_file {
    int fd;
    void (*write_failed)();
    bool cr_pending = false;  // a CR read last, its LF not yet seen
    unsigned char in[4096];
    size_t in_pos = 0, in_len = 0;
};

// Continues after short writes and interrupted calls; on false, part of the data may already be in
// the file.
bool write_all(int fd, const char* p, size_t n) {
    while (n) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Returns the caller's count, not the expanded one: "a\nb" puts four bytes in the file and returns
// 3.
ssize_t text_write(void* cookie, const char* buf, size_t size) {
    auto* f = static_cast<text_file*>(cookie);
    std::string out;
    out.reserve(size + size / 8);
    for (size_t i = 0; i < size; ++i) {
        if (buf[i] == '\n') out += '\r';
        out += buf[i];
    }
    if (!write_all(f->fd, out.data(), out.size())) {
        // The callback may change errno, so the write's own error is kept for the caller.
        int err = errno;
        f->write_failed();
        errno = err;
        return -1;
    }
    return ssize_t(size);
}

// The next byte of the file, or -1 at its end (or on an error).
int next_byte(text_file* f) {
    if (f->in_pos == f->in_len) {
        ssize_t n;
        do n = ::read(f->fd, f->in, sizeof f->in);
        while (n < 0 && errno == EINTR);
        if (n <= 0) return -1;
        f->in_pos = 0;
        f->in_len = size_t(n);
    }
    return f->in[f->in_pos++];
}

ssize_t text_read(void* cookie, char* buf, size_t size) {
    auto* f = static_cast<text_file*>(cookie);
    size_t n = 0;
    while (n < size) {
        int c = next_byte(f);
        // The flag outlives the call, so a CR LF split between two buffers or two calls still
        // becomes one LF.
        if (f->cr_pending) {
            f->cr_pending = false;
            if (c == '\n') {
                buf[n++] = '\n';
                continue;
            }
            buf[n++] = '\r';  // a CR on its own stays
            if (c < 0) break;
            // The byte was just taken from the buffer, so in_pos is at least 1. In CR CR LF this
            // lets the second CR pair with the LF.
            --f->in_pos;  // c is read again
            continue;
        }
        if (c < 0) break;
        if (c == '\r') {
            f->cr_pending = true;
            continue;
        }
        buf[n++] = char(c);
        // Hand over what is there rather than wait for more.
        if (f->in_pos == f->in_len) break;
    }
    return ssize_t(n);
}

int text_seek(void* cookie, off64_t* offset, int whence) {
    auto* f = static_cast<text_file*>(cookie);
    off64_t base = *offset;
    // The descriptor is ahead of the reader by the unread bytes and a held CR: with 100 buffered
    // and 40 used, a move of 0 becomes -60, or -61 with a CR held.
    if (whence == SEEK_CUR) base -= off64_t(f->in_len - f->in_pos) + (f->cr_pending ? 1 : 0);
    off64_t at = lseek64(f->fd, base, whence);
    if (at < 0) return -1;
    // Dropped after the seek succeeds, so a failed one leaves reading undisturbed.
    f->in_pos = f->in_len = 0;
    f->cr_pending = false;
    *offset = at;
    return 0;
}

int text_close(void* cookie) {
    auto* f = static_cast<text_file*>(cookie);
    int r = ::close(f->fd);
    delete f;
    return r;
}

}  // namespace

FILE* open_text_stream(const char* name, const char* mode, void (*write_failed)()) {
    int flags;
    switch (mode[0]) {
    case 'r': flags = O_RDONLY; break;
    case 'w': flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case 'a': flags = O_WRONLY | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
    }
    if (std::strchr(mode, '+')) flags = (flags & ~(O_RDONLY | O_WRONLY)) | O_RDWR;
    int fd = ::open(name, flags | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    auto* f = new text_file{fd, write_failed, false, {}, 0, 0};
    // From here the stream owns f and the descriptor, and text_close releases both.
    FILE* stream = fopencookie(f, mode, {text_read, text_write, text_seek, text_close});
    if (!stream) {
        int err = errno;
        ::close(fd);
        delete f;
        errno = err;
    }
    return stream;
}

}  // namespace pc::hw
