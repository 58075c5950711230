#pragma once

#include <QByteArrayView>

#include <optional>
#include <sys/types.h>

namespace ardl {

// The process's umask, read without changing it even for a moment (another
// thread may be creating a file): from the "Umask:" line of
// /proc/self/status. Only where that line is missing (kernels before 4.7,
// no /proc) is it read the old way, by setting it and setting it back.
mode_t ProcessUmask();

// The umask a /proc/<pid>/status text gives, if it has the line.
std::optional<mode_t> UmaskFromStatus(QByteArrayView status);

} // namespace ardl
