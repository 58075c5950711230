#pragma once

namespace ardl {

// An open file descriptor, closed on every way out. Move-only; -1 holds
// nothing. A descriptor whose close must be checked (a file just written) is
// closed with close(), which reports the outcome; the destructor's close is
// for descriptors with nothing to lose (read-only files, folders) or on a
// path that already failed.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    explicit operator bool() const { return isOpen(); }

    // Gives the descriptor up without closing it.
    int release();
    // Closes what is held (its outcome ignored) and holds `fd`.
    void reset(int fd = -1);
    // Closes what is held now: 0, or the errno value of a failed close
    // (a write the file system reports only then). Nothing held gives 0.
    int close();

private:
    int m_fd = -1;
};

} // namespace ardl
