// What the windows of ZelkConfig.exe share: text conversion between the
// program's wide texts and the core's UTF-8 texts and paths, scaling from the
// 96-dpi layout to the window's monitor, the system's message font, the
// message boxes, and the list of placed controls that is laid out again when
// the window moves to a monitor of another scale. No global state.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

inline const wchar_t* const ToolTitle = L"Zelk Config";

// The core's UTF-8 texts as shown; bytes that are not UTF-8 (a hand-edited
// file) are read in the system's code page instead.
std::wstring wideFromUtf8(const std::string& text);
std::string utf8FromWide(const std::wstring& text);
std::filesystem::path pathFromWide(const std::wstring& path);
std::wstring wideFromPath(const std::filesystem::path& path);

// The text of a window or control.
std::wstring windowText(HWND window);

// The dots per inch of the monitor a window is on (96 before the system can
// tell, or on systems without per-monitor scaling).
UINT windowDpi(HWND window);
int scaled(int pixels, UINT dpi);

// The system's message font at dpi, made bold or larger when asked (size in
// 96-dpi pixels of the character height; 0 keeps the system's size). The
// caller deletes it.
HFONT createMessageFont(UINT dpi, bool bold = false, int pixels = 0);

// The width of text drawn in font, in the window's pixels.
int textWidth(HWND window, HFONT font, const std::wstring& text);

// Message boxes over owner with the tool's title.
int showBox(HWND owner, const std::wstring& text, UINT flags);
inline void showError(HWND owner, const std::wstring& text) { showBox(owner, text, MB_OK | MB_ICONERROR); }

// A control placed at a rectangle of the 96-dpi layout; placeAll moves each
// to its rectangle at the window's present scale and gives it its font.
struct PlacedControl {
    HWND window;
    RECT layout;  // left, top, width, height at 96 dpi
    HFONT* font;  // the font it takes (a field of the owner), or null
};
void placeAll(const std::vector<PlacedControl>& controls, UINT dpi);
