#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>

// The system calls an atomic write goes through. Tests put failing ones in
// their place to see that a failure at any step leaves the old file intact.
struct AtomicFileOps {
    int (*Open)(const char* path, int flags, mode_t mode);
    ssize_t (*Write)(int fd, const void* data, size_t size);
    int (*Fsync)(int fd);
    int (*Close)(int fd);
    int (*Rename)(const char* from, const char* to);
    int (*Unlink)(const char* path);
};

// The real calls.
const AtomicFileOps& SystemFileOps();

struct AtomicWriteResult {
    bool Ok = true;
    int Errno = 0;              // of the step that failed
    const char* Step = "";      // "create", "write", "flush", "close", "rename"
};

// Replaces the file at path (a file-system path) by data so that a reader
// sees either the old file whole or the new one whole, never a mix or an
// empty file: data goes to a new file in the same folder, is flushed to the
// disk and then renamed over path. On any failure the temporary file is
// removed and path is left as it was.
AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view data,
                                      const AtomicFileOps& ops = SystemFileOps());
