/*
 * Reads a file whole through stdio, and replaces one by filling a temporary file and renaming it
 * over the target. The order in replaceFileBytes matters: permissions, content, sync and close
 * come before the rename. The first error stays in code, skips the writing and renaming still to
 * come and leads to the removal of the temporary file.
 */
#include "FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

FileSync fileSync = [](std::intptr_t file) { return ::fsync(static_cast<int>(file)) == 0; };

std::string readFileBytes(const fs::path& file, std::string& content) {
    std::error_code error;
    if (fs::is_directory(file, error)) return std::strerror(EISDIR);
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream) return std::strerror(errno);
    content.clear();
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) content.append(buffer, got);
    // errno is taken before fclose, which may change it.
    int readError = std::ferror(stream) ? errno : 0;
    std::fclose(stream);
    return readError ? std::strerror(readError) : "";
}

std::string replaceFileBytes(const fs::path& file, const std::string& content) {
    // A link is followed: the file it leads to gets the new content.
    std::error_code error;
    fs::path target = file;
    // rename would replace the link itself, not the file behind it.
    if (fs::is_symlink(file, error)) {
        fs::path resolved = fs::canonical(file, error);
        if (!error) target = resolved;
    }

    fs::path folder = target.parent_path();
    std::string temporaryName = ".";
    temporaryName += target.filename().string();
    temporaryName += ".new-XXXXXX";
    std::string temporary = (folder / temporaryName).string();
    // mkstemp writes the chosen name into temporary, which the rename and the unlink then use. It
    // creates the file with narrow permissions, hence the fchmod below.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return std::strerror(errno);

    struct stat old {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // 0666 & ~022 = 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    int code = 0;
    if (::fchmod(fd, mode) != 0) code = errno;
    std::size_t done = 0;
    while (code == 0 && done < content.size()) {
        // write may take fewer bytes than asked, so done advances by what it took.
        ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0)
            code = written < 0 ? errno : EIO;
        else
            done += static_cast<std::size_t>(written);
    }
    if (code == 0 && !fileSync(fd)) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        return std::strerror(code);
    }

    // The rename itself reaches the disk with the folder.
    int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fileSync(folderFd);
        ::close(folderFd);
    }
    return "";
}
