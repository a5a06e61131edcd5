// Whole files in and out, the system's way: reading a file's bytes, and the
// atomic save that replaces a file by a new one written beside it, so that a
// failure or a crash at any moment leaves either the old file or the new one.
// One source per system (FileBytesPosix.cpp, FileBytesWindows.cpp); no state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Reads the whole file into content. Returns an empty text on success, else
// the system's reason (a folder is refused with a reason of its own).
std::string readFileBytes(const std::filesystem::path& file, std::string& content);

// Replaces target by a file holding content: a new file is made in the same
// folder under a name that does not end in ".cfg", written, flushed to disk
// and then put in the target's place (rename on Linux, MoveFileExW on
// Windows); the old file's permissions are kept, and on Linux a
// link is followed to the file it leads to. Returns an empty text on success,
// else the system's reason; the old file is then untouched and the new one gone.
std::string replaceFileBytes(const std::filesystem::path& target, const std::string& content);

// Puts what was written to an open file (a descriptor on Linux, a HANDLE on
// Windows), or on Linux a folder's entries, on disk; true on success. The
// system's own call, unless a test puts one in its place to see every save
// synced before it replaces the old file.
using FileSync = bool (*)(std::intptr_t file);
extern FileSync fileSync;
