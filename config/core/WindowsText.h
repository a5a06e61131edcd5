// Text between the core's UTF-8 and the wide characters of the Windows API,
// and the system's own sentence for an error code. Windows only; no state.
#pragma once

#include <string>

std::wstring wideText(const std::string& utf8);
std::string utf8Text(const std::wstring& wide);

// The system's message for an error code from GetLastError, without its line
// end; "error N" when the system has none.
std::string systemMessage(unsigned long code);
