// A disk that fills up, for the tests: loaded before the C library
// (LD_PRELOAD), it stands between the program and the system calls that
// write, sync, grow and rename files. Files below one folder share a number
// of free bytes; a write that would grow a file beyond them writes what fits
// and then fails with ENOSPC, as a full disk does. Overwriting bytes a file
// already has needs no space. Instead of the writes, the syncs or the renames
// into the folder can be the calls that fail (a file system that reports a
// full disk only when the data goes out, or a folder that cannot grow).
//
// The test sets it with qb_full_disk(folder, free, failAt); an empty folder
// turns it off. Nothing happens outside the folder.
//
// It also stands in for a folder the program may only read (a share mounted
// read-only, a user without the right to write, root included): after
// qb_read_only(folder), every open for writing, every new, removed or renamed
// name below it fails with EROFS, as a read-only mount refuses them. Reads
// and locks go through. An empty folder turns it off.
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum { FailWrite = 0, FailSync = 1, FailRename = 2 };

static char g_folder[PATH_MAX];
static size_t g_folderLen;
static long long g_free = -1; // bytes left; -1: no limit
static int g_failAt = FailWrite;

__attribute__((visibility("default"))) void qb_full_disk(const char* folder, long long freeBytes,
                                                         int failAt) {
    if (!folder || !*folder) {
        g_folderLen = 0;
        g_folder[0] = 0;
    } else {
        strncpy(g_folder, folder, sizeof g_folder - 1);
        g_folderLen = strlen(g_folder);
        while (g_folderLen > 1 && g_folder[g_folderLen - 1] == '/')
            g_folder[--g_folderLen] = 0;
    }
    g_free = freeBytes;
    g_failAt = failAt;
}

static void* next(const char* name) {
    return dlsym(RTLD_NEXT, name);
}

static int below(const char* path) {
    if (!g_folderLen || !path) return 0;
    return strncmp(path, g_folder, g_folderLen) == 0 && (path[g_folderLen] == '/' || path[g_folderLen] == 0);
}

static int watchedFd(int fd) {
    if (!g_folderLen) return 0;
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = 0;
    struct stat st;
    return below(path) && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

static int watchedPath(const char* path) {
    if (!g_folderLen || !path) return 0;
    if (path[0] == '/') return below(path);
    char cwd[PATH_MAX], full[PATH_MAX * 2];
    if (!getcwd(cwd, sizeof cwd)) return 0;
    snprintf(full, sizeof full, "%s/%s", cwd, path);
    return below(full);
}

static long long sizeOf(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? (long long)st.st_size : 0;
}

// How many of `n` bytes written at `pos` may go: all when the growth fits in
// what is free (which shrinks by it), what fits otherwise (0: none).
static size_t allowed(long long pos, size_t n, long long size) {
    if (g_failAt != FailWrite || g_free < 0) return n;
    const long long end = pos + (long long)n;
    const long long growth = end > size ? end - size : 0;
    if (growth <= g_free) {
        g_free -= growth;
        return n;
    }
    const long long cut = growth - g_free;
    g_free = 0;
    return cut >= (long long)n ? 0 : n - (size_t)cut;
}

static long long positionOf(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_APPEND)) return sizeOf(fd);
    const off_t pos = lseek(fd, 0, SEEK_CUR);
    return pos < 0 ? 0 : (long long)pos;
}

ssize_t write(int fd, const void* buf, size_t n) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t))next("write");
    if (n && watchedFd(fd)) {
        const size_t ok = allowed(positionOf(fd), n, sizeOf(fd));
        if (!ok) {
            errno = ENOSPC;
            return -1;
        }
        n = ok;
    }
    return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t off) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))next("pwrite");
    if (n && watchedFd(fd)) {
        const size_t ok = allowed((long long)off, n, sizeOf(fd));
        if (!ok) {
            errno = ENOSPC;
            return -1;
        }
        n = ok;
    }
    return real(fd, buf, n, off);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off) {
    return pwrite(fd, buf, n, off);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    static ssize_t (*real)(int, const struct iovec*, int);
    if (!real) real = (ssize_t(*)(int, const struct iovec*, int))next("writev");
    if (count > 0 && watchedFd(fd)) {
        // Written one piece at a time, through the check above.
        ssize_t done = 0;
        for (int i = 0; i < count; ++i) {
            const ssize_t w = write(fd, iov[i].iov_base, iov[i].iov_len);
            if (w < 0) return done ? done : -1;
            done += w;
            if ((size_t)w < iov[i].iov_len) break;
        }
        return done;
    }
    return real(fd, iov, count);
}

size_t fwrite(const void* buf, size_t size, size_t count, FILE* f) {
    static size_t (*real)(const void*, size_t, size_t, FILE*);
    if (!real) real = (size_t(*)(const void*, size_t, size_t, FILE*))next("fwrite");
    const size_t n = size * count;
    if (n && watchedFd(fileno(f))) {
        // The stream's position counts what its buffer holds; that has been charged already.
        const long long pos = (long long)ftello(f);
        const long long size0 = sizeOf(fileno(f));
        const size_t ok = allowed(pos, n, size0 > pos ? size0 : pos);
        if (ok < n) {
            const size_t items = ok / size;
            if (items) real(buf, size, items, f);
            errno = ENOSPC;
            return items;
        }
    }
    return real(buf, size, count, f);
}

static int syncFails(int fd) {
    return g_failAt == FailSync && watchedFd(fd);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))next("fsync");
    if (syncFails(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))next("fdatasync");
    if (syncFails(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd);
}

static int growthRefused(int fd, off_t length) {
    if (!watchedFd(fd)) return 0;
    const long long size = sizeOf(fd);
    if ((long long)length <= size) return 0;
    return allowed(size, (size_t)((long long)length - size), size) < (size_t)((long long)length - size);
}

int ftruncate(int fd, off_t length) {
    static int (*real)(int, off_t);
    if (!real) real = (int (*)(int, off_t))next("ftruncate");
    if (growthRefused(fd, length)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, length);
}

int ftruncate64(int fd, off_t length) {
    return ftruncate(fd, length);
}

static int readOnlyAt(int dirFd, const char* path);
static int readOnlyRefused(void) {
    errno = EROFS;
    return -1;
}

static int renameFails(const char* to) {
    return g_failAt == FailRename && watchedPath(to);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))next("rename");
    if (readOnlyAt(AT_FDCWD, from) || readOnlyAt(AT_FDCWD, to)) return readOnlyRefused();
    if (renameFails(to)) {
        errno = ENOSPC;
        return -1;
    }
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static int (*real)(int, const char*, int, const char*);
    if (!real) real = (int (*)(int, const char*, int, const char*))next("renameat");
    if (readOnlyAt(fromDir, from) || readOnlyAt(toDir, to)) return readOnlyRefused();
    if ((toDir == AT_FDCWD || to[0] == '/') && renameFails(to)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    static int (*real)(int, const char*, int, const char*, unsigned int);
    if (!real) real = (int (*)(int, const char*, int, const char*, unsigned int))next("renameat2");
    if (readOnlyAt(fromDir, from) || readOnlyAt(toDir, to)) return readOnlyRefused();
    if ((toDir == AT_FDCWD || to[0] == '/') && renameFails(to)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fromDir, from, toDir, to, flags);
}

// ---------------------------------------------------------------- read-only

static char g_roFolder[PATH_MAX];
static size_t g_roLen;

__attribute__((visibility("default"))) void qb_read_only(const char* folder) {
    if (!folder || !*folder) {
        g_roLen = 0;
        g_roFolder[0] = 0;
        return;
    }
    strncpy(g_roFolder, folder, sizeof g_roFolder - 1);
    g_roLen = strlen(g_roFolder);
    while (g_roLen > 1 && g_roFolder[g_roLen - 1] == '/')
        g_roFolder[--g_roLen] = 0;
}

// Whether `path` (relative to the folder `dirFd` names) lies below the read-only folder.
static int readOnlyAt(int dirFd, const char* path) {
    if (!g_roLen || !path) return 0;
    char base[PATH_MAX], full[PATH_MAX * 2];
    if (path[0] == '/') {
        snprintf(full, sizeof full, "%s", path);
    } else {
        if (dirFd == AT_FDCWD) {
            if (!getcwd(base, sizeof base)) return 0;
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
            const ssize_t n = readlink(link, base, sizeof base - 1);
            if (n <= 0) return 0;
            base[n] = 0;
        }
        snprintf(full, sizeof full, "%s/%s", base, path);
    }
    return strncmp(full, g_roFolder, g_roLen) == 0 && (full[g_roLen] == '/' || full[g_roLen] == 0);
}

static int writes(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0;
}

// An open below the read-only folder that would write fails; any other goes
// to the C library's function `name` (one of the open family: `at` with a
// folder's descriptor first).
static int openVia(const char* name, int at, int dirFd, const char* path, int flags, int mode) {
    if (writes(flags) && readOnlyAt(dirFd, path)) return readOnlyRefused();
    if (at) return ((int (*)(int, const char*, int, ...))next(name))(dirFd, path, flags, mode);
    return ((int (*)(const char*, int, ...))next(name))(path, flags, mode);
}

// The mode an open passes only when it makes a file.
#define QB_MODE(flags)                                                                                       \
    int mode = 0;                                                                                            \
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {                                             \
        va_list ap;                                                                                          \
        va_start(ap, flags);                                                                                 \
        mode = va_arg(ap, int);                                                                              \
        va_end(ap);                                                                                          \
    }

int open(const char* path, int flags, ...) {
    QB_MODE(flags);
    return openVia("open", 0, AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    QB_MODE(flags);
    return openVia("open64", 0, AT_FDCWD, path, flags, mode);
}

int openat(int dirFd, const char* path, int flags, ...) {
    QB_MODE(flags);
    return openVia("openat", 1, dirFd, path, flags, mode);
}

int openat64(int dirFd, const char* path, int flags, ...) {
    QB_MODE(flags);
    return openVia("openat64", 1, dirFd, path, flags, mode);
}

int __open_2(const char* path, int flags) {
    return openVia("__open_2", 0, AT_FDCWD, path, flags, 0);
}

int __open64_2(const char* path, int flags) {
    return openVia("__open64_2", 0, AT_FDCWD, path, flags, 0);
}

int creat(const char* path, mode_t mode) {
    return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int creat64(const char* path, mode_t mode) {
    return open64(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

FILE* fopen(const char* path, const char* mode) {
    static FILE* (*real)(const char*, const char*);
    if (!real) real = (FILE * (*)(const char*, const char*)) next("fopen");
    if (strpbrk(mode, "wa+") && readOnlyAt(AT_FDCWD, path)) {
        errno = EROFS;
        return NULL;
    }
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    return fopen(path, mode);
}

#define QB_REFUSE_PATH(ret, name, params, check, args)                                                      \
    ret name params {                                                                                        \
        static ret(*real) params;                                                                            \
        if (!real) real = (ret(*) params)next(#name);                                                        \
        if (check) return readOnlyRefused();                                                                         \
        return real args;                                                                                    \
    }

QB_REFUSE_PATH(int, mkdir, (const char* path, mode_t mode), readOnlyAt(AT_FDCWD, path), (path, mode))
QB_REFUSE_PATH(int, mkdirat, (int dirFd, const char* path, mode_t mode), readOnlyAt(dirFd, path),
               (dirFd, path, mode))
QB_REFUSE_PATH(int, rmdir, (const char* path), readOnlyAt(AT_FDCWD, path), (path))
QB_REFUSE_PATH(int, unlink, (const char* path), readOnlyAt(AT_FDCWD, path), (path))
QB_REFUSE_PATH(int, unlinkat, (int dirFd, const char* path, int flags), readOnlyAt(dirFd, path),
               (dirFd, path, flags))
QB_REFUSE_PATH(int, truncate, (const char* path, off_t length), readOnlyAt(AT_FDCWD, path), (path, length))
QB_REFUSE_PATH(int, link, (const char* from, const char* to), readOnlyAt(AT_FDCWD, to), (from, to))
QB_REFUSE_PATH(int, symlink, (const char* from, const char* to), readOnlyAt(AT_FDCWD, to), (from, to))
QB_REFUSE_PATH(int, chmod, (const char* path, mode_t mode), readOnlyAt(AT_FDCWD, path), (path, mode))
