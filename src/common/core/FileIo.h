#pragma once

#include <QtGlobal>

namespace ardl {

// Whole reads and writes on a descriptor: each goes on after short transfers
// and interrupts, and returns 0 or an errno value. A write that makes no
// progress is an error (EIO), never a loop; a read that meets the end of the
// file before `length` bytes is EIO too, for callers that know the size.

int WriteAll(int fd, const char *data, qint64 length);
int WriteAllAt(int fd, const char *data, qint64 length, qint64 offset);
int ReadAllAt(int fd, char *buffer, qint64 length, qint64 offset);

// Reads up to `length` bytes at `offset`, fewer only at the end of the file;
// `got` tells how many came. Returns 0 or an errno value.
int ReadUpToAt(int fd, char *buffer, qint64 length, qint64 offset, qint64 &got);

} // namespace ardl
