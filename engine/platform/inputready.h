// Whether standard input has something to read, asked without blocking.
#pragma once

// True when a read of standard input would not block: bytes are waiting or the
// input has ended.
bool standardInputReady();
