// Clearing the console window.
#include "platform/consoleclear.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>

void clearConsole() {
    // Only a console has a screen buffer: a pipe, a file or NUL has none, and
    // so nothing is written to it.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (output == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(output, &screen)) return;
    std::fflush(stdout);
    // Blank every cell in the current colours, then home the cursor.
    const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    const COORD home{0, 0};
    DWORD written = 0;
    FillConsoleOutputCharacterA(output, ' ', cells, home, &written);
    FillConsoleOutputAttribute(output, screen.wAttributes, cells, home, &written);
    SetConsoleCursorPosition(output, home);
}
#else
#include <unistd.h>

void clearConsole() {
    if (!isatty(1)) return;
    std::fflush(stdout);
    // Home the cursor and erase the screen.
    std::fputs("\033[H\033[2J", stdout);
    std::fflush(stdout);
}
#endif
