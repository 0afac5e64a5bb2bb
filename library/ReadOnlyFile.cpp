/*
 * Opens a path for reading and keeps the descriptor only when fstat shows a regular file;
 * otherwise it records errno, or a kind name for the caller.
 */
#include "ReadOnlyFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

ReadOnlyFile::Status ReadOnlyFile::Open(const std::string& path) {
    // A second Open drops the descriptor of the first, so a failed Open leaves Fd() at -1.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    errno_ = 0;
    kind_ = "";
    if (path.empty()) return Status::EmptyPath;
    // A NUL would cut c_str() short and open a different path.
    if (path.find('\0') != std::string::npos) return Status::NulInPath;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        errno_ = errno;
        return Status::OpenFailed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        errno_ = errno;
        ::close(fd);
        return Status::OpenFailed;
    }
    if (!S_ISREG(st.st_mode)) {
        kind_ = S_ISDIR(st.st_mode)    ? "folder"
                : S_ISFIFO(st.st_mode) ? "FIFO"
                : (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) ? "device"
                : S_ISSOCK(st.st_mode) ? "socket"
                                       : "special file";
        ::close(fd);
        return Status::NotRegular;
    }
    fd_ = fd;
    return Status::Ok;
}
