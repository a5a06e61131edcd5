#include "FileBytes.h"

#include <windows.h>

#include "WindowsText.h"

namespace fs = std::filesystem;

FileSync fileSync = [](std::intptr_t file) { return FlushFileBuffers(reinterpret_cast<HANDLE>(file)) != 0; };

namespace {

// Closes a file handle when it goes out of scope.
struct FileHandle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~FileHandle() { close(); }
    bool close() {
        bool closed = handle == INVALID_HANDLE_VALUE || CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        return closed;
    }
};

// Makes a new file beside target whose name no other file has: the target's
// name after a dot, ".new-" and a number, so it is never listed as a setting.
HANDLE createTemporary(const fs::path& target, fs::path& temporary) {
    static unsigned counter = 0;
    const fs::path folder = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = L"." + target.filename().wstring() + L".new-" + std::to_wstring(GetCurrentProcessId()) +
                            L"-" + std::to_wstring(GetTickCount64() % 1000000) + L"-" + std::to_wstring(++counter);
        temporary = folder / name;
        HANDLE handle =
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

std::string readFileBytes(const fs::path& file, std::string& content) {
    DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return "Is a directory";
    FileHandle in;
    in.handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in.handle == INVALID_HANDLE_VALUE) return systemMessage(GetLastError());
    content.clear();
    char buffer[65536];
    DWORD got = 0;
    for (;;) {
        if (!ReadFile(in.handle, buffer, sizeof buffer, &got, nullptr)) return systemMessage(GetLastError());
        if (got == 0) return "";
        content.append(buffer, got);
    }
}

std::string replaceFileBytes(const fs::path& target, const std::string& content) {
    fs::path temporary;
    FileHandle out;
    out.handle = createTemporary(target, temporary);
    if (out.handle == INVALID_HANDLE_VALUE) return systemMessage(GetLastError());

    DWORD code = ERROR_SUCCESS;
    std::size_t done = 0;
    while (code == ERROR_SUCCESS && done < content.size()) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1 << 20));
        if (!WriteFile(out.handle, content.data() + done, chunk, &written, nullptr))
            code = GetLastError();
        else if (written == 0)
            code = ERROR_WRITE_FAULT;
        else
            done += written;
    }
    if (code == ERROR_SUCCESS && !fileSync(reinterpret_cast<std::intptr_t>(out.handle))) code = GetLastError();
    if (!out.close() && code == ERROR_SUCCESS) code = GetLastError();

    // The new file takes the old one's attributes (hidden, read-only...), then
    // its place in one move. The move refuses a folder and a file that another
    // program holds open without leave to delete it. ReplaceFileW would keep
    // the old file's security as well, but Wine's leaves a backup file of its
    // own behind when it fails and moves a folder aside to replace it.
    if (code == ERROR_SUCCESS) {
        DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            SetFileAttributesW(temporary.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            code = GetLastError();
    }
    if (code != ERROR_SUCCESS) {
        DeleteFileW(temporary.c_str());
        return systemMessage(code);
    }
    return "";
}
