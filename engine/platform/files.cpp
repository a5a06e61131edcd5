// Opening the settings file and claiming the log file.
#include "platform/files.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

namespace {

// The names are narrow text in the program's code page, as fopen takes them.
std::wstring wideName(const char* path) {
    const int n = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

// A handle on a regular disk file as a stream; the handle is closed when it
// cannot become one.
FILE* streamOf(HANDLE file, int flags, const char* mode) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags);
    if (fd == -1) {
        CloseHandle(file);
        return nullptr;
    }
    FILE* stream = _fdopen(fd, mode);
    if (stream == nullptr) _close(fd);
    return stream;
}

}  // namespace

FILE* openRegularFile(const char* path) {
    const std::wstring name = wideName(path);
    if (name.empty()) return nullptr;
    // A named pipe would wait for its other end: only what is on a disk is read.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return nullptr;
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return nullptr;
    }
    return streamOf(file, _O_RDONLY | _O_TEXT, "r");
}

FILE* openRegularBinaryFile(const char* path) {
    FILE* text = openRegularFile(path);
    if (text == nullptr) return nullptr;
    // The stream was opened for text lines; bytes must pass unchanged.
    _setmode(_fileno(text), _O_BINARY);
    return text;
}

int64_t openFileSize(FILE* file) {
    if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
    return _ftelli64(file);
}

bool readFileAt(FILE* file, int64_t offset, void* out, size_t size) {
    return _fseeki64(file, offset, SEEK_SET) == 0 && std::fread(out, 1, size, file) == size;
}

LogClaim claimLogFile(const char* path, FILE*& out) {
    const std::wstring name = wideName(path);
    if (name.empty()) return LogClaim::Failed;
    // Others may read the log while this run holds it, but no one may write it.
    const HANDLE file =
        CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? LogClaim::InUse : LogClaim::Failed;
    if (GetFileType(file) != FILE_TYPE_DISK || !SetEndOfFile(file)) {
        CloseHandle(file);
        return LogClaim::Failed;
    }
    out = streamOf(file, _O_WRONLY | _O_TEXT, "w");
    return out != nullptr ? LogClaim::Taken : LogClaim::Failed;
}

#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Opens without waiting (a pipe with no other end would block the open) and
// keeps the descriptor only when it is a regular file; then makes its reads and
// writes block again, as a stream expects.
int openRegular(const char* path, int flags) {
    int fd;
    do {
        fd = open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return -1;
    }
    const int fileFlags = fcntl(fd, F_GETFL);
    if (fileFlags == -1 || fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) == -1) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FILE* openRegularFile(const char* path) {
    const int fd = openRegular(path, O_RDONLY);
    if (fd < 0) return nullptr;
    FILE* stream = fdopen(fd, "r");
    if (stream == nullptr) close(fd);
    return stream;
}

// POSIX streams do not tell text from bytes.
FILE* openRegularBinaryFile(const char* path) { return openRegularFile(path); }

int64_t openFileSize(FILE* file) {
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    return static_cast<int64_t>(ftello(file));
}

bool readFileAt(FILE* file, int64_t offset, void* out, size_t size) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(out, 1, size, file) == size;
}

LogClaim claimLogFile(const char* path, FILE*& out) {
    // Not emptied on opening: a log another run holds must keep its text.
    const int fd = openRegular(path, O_WRONLY | O_CREAT);
    if (fd < 0) return LogClaim::Failed;
    // The lock lasts as long as this run, and ends with it however it ends.
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    // A file system without locks cannot tell: the file is taken then.
    if (locked != 0 && errno == EWOULDBLOCK) {
        close(fd);
        return LogClaim::InUse;
    }
    if (ftruncate(fd, 0) != 0) {
        close(fd);
        return LogClaim::Failed;
    }
    out = fdopen(fd, "w");
    if (out == nullptr) {
        close(fd);
        return LogClaim::Failed;
    }
    return LogClaim::Taken;
}
#endif
