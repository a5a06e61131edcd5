// Clearing the console window.
#include "platform/consoleclear.h"

#include <cstdio>

#ifdef _WIN32
#include <cstdlib>
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

void clearConsole() {
    if (!isatty(1)) return;
    std::fflush(stdout);
#ifdef _WIN32
    std::system("cls");
#else
    // Home the cursor and erase the screen.
    std::fputs("\033[H\033[2J", stdout);
    std::fflush(stdout);
#endif
}
