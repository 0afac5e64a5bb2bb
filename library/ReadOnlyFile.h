#pragma once
#include <string>

// A regular file opened for reading, closed when the object goes.
//
// Opening never blocks and never reads anything that is not a regular file:
// it opens with O_NONBLOCK (a FIFO without a writer does not hold us up),
// then fstat()s the descriptor and refuses folders, FIFOs, devices and
// sockets. So /dev/zero or a named pipe get a prompt answer.
class ReadOnlyFile {
public:
    enum class Status {
        Ok,
        EmptyPath,
        NulInPath,
        OpenFailed,        // Errno() tells why
        NotRegular,        // Kind() tells what it is
    };

    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // path: a file-system path, opened exactly as given.
    Status Open(const std::string& path);

    int Fd() const { return fd_; }
    int Errno() const { return errno_; }
    // "folder", "FIFO", "device", "socket", "special file": set for NotRegular.
    const char* Kind() const { return kind_; }

private:
    int fd_ = -1;
    int errno_ = 0;
    const char* kind_ = "";
};
