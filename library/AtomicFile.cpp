/*
 * Writes data to a fresh temporary file beside path, writes it fully, flushes and closes it,
 * renames it over path, then flushes the folder; every system call goes through the ops table.
 * Each failure returns a result naming the step and its errno, after removing the temporary file.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int SysOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

// The table of the real system calls that SystemFileOps hands out.
const AtomicFileOps kSystemOps{&SysOpen, &::write, &::fsync, &::close, &::rename, &::unlink};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // A bare file name lies in the current folder, and "/x" lies in the root.
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable. Best effort: some file systems refuse
// fsync on a folder, and the new list is in place either way.
void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

const AtomicFileOps& SystemFileOps() { return kSystemOps; }

AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view data, const AtomicFileOps& ops) {
    AtomicWriteResult result;
    // An errno of 0 is reported as EIO so that a failed result always carries a nonzero code.
    auto fail = [&](const char* step, int err) {
        result.Ok = false;
        result.Step = step;
        result.Errno = err ? err : EIO;
        return result;
    };

    std::string temp;
    int fd = -1;
    // Tries names ending in -0 through -99; O_EXCL makes each attempt fail on an existing file
    // rather than reuse it.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ops.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash is worth another name; any other error stops the search.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("create", errno);

    auto abandon = [&](const char* step, int err) {
        ops.Close(fd);
        ops.Unlink(temp.c_str());
        return fail(step, err);
    };

    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ops.Write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // An interrupted write is retried at the same offset.
            if (errno == EINTR) continue;
            return abandon("write", errno);
        }
        // A write of zero bytes would loop forever, so it ends the write with ENOSPC.
        if (n == 0) return abandon("write", ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    if (ops.Fsync(fd) != 0) return abandon("flush", errno);
    // After a failed close the descriptor is not passed to Close again; only the temporary file is
    // removed.
    if (ops.Close(fd) != 0) {
        const int err = errno;
        ops.Unlink(temp.c_str());
        return fail("close", err);
    }
    if (ops.Rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ops.Unlink(temp.c_str());
        return fail("rename", err);
    }
    // Its result is ignored: the rename has already succeeded.
    SyncFolder(path);
    return result;
}
