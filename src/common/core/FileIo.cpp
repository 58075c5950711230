#include "FileIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <unistd.h>

namespace ardl {

namespace {

// One call moves at most this much, so a length never overflows ssize_t and
// a 32-bit size_t.
constexpr qint64 MaxChunk = qint64(1) << 30;

size_t chunk(qint64 length)
{
    return size_t(std::min(length, MaxChunk));
}

// Runs `step(done)` (a transfer of the bytes after `done`) until `length`
// bytes moved; `step` returns what the call returned.
template<typename Step>
int transferAll(qint64 length, qint64 *moved, Step step)
{
    qint64 done = 0;
    int error = 0;
    while (done < length) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0) {
            // A write of no bytes, or the end of the file for a read.
            error = moved ? 0 : EIO;
            break;
        }
        done += n;
    }
    if (moved)
        *moved = done;
    return error;
}

} // namespace

int WriteAll(int fd, const char *data, qint64 length)
{
    return transferAll(length, nullptr, [&](qint64 done) { return ::write(fd, data + done, chunk(length - done)); });
}

int WriteAllAt(int fd, const char *data, qint64 length, qint64 offset)
{
    return transferAll(length, nullptr, [&](qint64 done) {
        return ::pwrite(fd, data + done, chunk(length - done), off_t(offset + done));
    });
}

int ReadAllAt(int fd, char *buffer, qint64 length, qint64 offset)
{
    return transferAll(length, nullptr, [&](qint64 done) {
        return ::pread(fd, buffer + done, chunk(length - done), off_t(offset + done));
    });
}

int ReadUpToAt(int fd, char *buffer, qint64 length, qint64 offset, qint64 &got)
{
    return transferAll(length, &got, [&](qint64 done) {
        return ::pread(fd, buffer + done, chunk(length - done), off_t(offset + done));
    });
}

} // namespace ardl
