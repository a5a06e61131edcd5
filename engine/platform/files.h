// Opening the engine's own files: the settings file and the opening book, read
// only when they are regular files, and the log, held by one running engine at
// a time. No state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Opens path for reading when it is a regular file; anything else (a folder, a
// pipe, a device, a missing file) gives nullptr, and never waits for a writer.
FILE* openRegularFile(const char* path);

// openRegularFile for a file of bytes rather than text lines.
FILE* openRegularBinaryFile(const char* path);

// The size of an open file in bytes, beyond 2 GB too; -1 when it cannot be told.
int64_t openFileSize(FILE* file);

// Reads exactly size bytes at offset of an open file of any size; false when
// they cannot all be read.
bool readFileAt(FILE* file, int64_t offset, void* out, size_t size);

// What an attempt to take a log file ended with.
enum class LogClaim { Taken, InUse, Failed };

// Creates or empties path for writing and holds it for this run, unless another
// running program holds it (InUse) or it cannot be a regular file of ours
// (Failed: a pipe, a device, a missing folder, no permission). A file that is
// held is left as it is. out is set only when the file is Taken.
LogClaim claimLogFile(const char* path, FILE*& out);
