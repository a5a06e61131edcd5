/*
 * Converts text between UTF-8 and wide strings, scales 96-dpi measures to a monitor, and makes and
 * measures the fonts of the program's windows. Layout sizes stay in 96-dpi pixels until scaled
 * turns them into device pixels, with a dpi that the caller passes in, usually from windowDpi. The
 * two per-monitor calls are looked up in user32.dll on first use and kept in function-local
 * statics; where one is missing, an older call gives the answer.
 */
#include "WinCommon.h"

#include "WindowsText.h"

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

// Per-monitor scaling came with later versions of the system: the calls are
// looked up, so the program also starts where they are missing.
template <class Fn>
Fn user32Function(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

std::wstring wideFromUtf8(const std::string& text) {
    // With no output buffer the call only counts characters, and MB_ERR_INVALID_CHARS makes it
    // return 0 on a malformed byte. Empty text gives 0 too, which is why the next test asks for it
    // separately.
    bool utf8 =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0) > 0;
    if (text.empty() || utf8) return wideText(text);
    // Bytes that are not UTF-8 show in the system's code page, as a file
    // edited by hand in another encoding reads in the system's own editor.
    int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string utf8FromWide(const std::wstring& text) { return utf8Text(text); }

std::filesystem::path pathFromWide(const std::wstring& path) { return std::filesystem::path(path); }

std::wstring wideFromPath(const std::filesystem::path& path) { return path.wstring(); }

std::wstring windowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    // One character more than the length, because GetWindowTextW also writes a terminating null;
    // the resize below cuts it off again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    length = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

UINT windowDpi(HWND window) {
    static const auto getDpiForWindow = user32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        UINT dpi = getDpiForWindow(window);
        if (dpi) return dpi;
    }
    // Reached for a null window as well: createMessageFont passes null to learn the screen's own
    // dpi.
    HDC screen = GetDC(nullptr);
    UINT dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

// MulDiv multiplies in 64 bits and rounds to the nearest pixel: 10 pixels at 144 dpi give 15.
int scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

HFONT createMessageFont(UINT dpi, bool bold, int pixels) {
    static const auto parametersForDpi = user32Function<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW font{};
    if (parametersForDpi && parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        font = metrics.lfMessageFont;
    } else if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        font = metrics.lfMessageFont;
        // The older call answers for the screen's dpi, so the height is brought to the wanted one:
        // -12 on a 96-dpi screen becomes -18 for 144.
        font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(windowDpi(nullptr)));
    } else {
        // A negative height means the height of the characters, a positive one that of the whole
        // cell.
        font.lfHeight = -scaled(12, dpi);
        lstrcpyW(font.lfFaceName, L"Tahoma");
    }
    if (bold) font.lfWeight = FW_BOLD;
    if (pixels) font.lfHeight = -scaled(pixels, dpi);
    return CreateFontIndirectW(&font);
}

int textWidth(HWND window, HFONT font, const std::wstring& text) {
    HDC context = GetDC(window);
    HGDIOBJ previous = SelectObject(context, font);
    SIZE size{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    // The font must leave the context before the context is released, since the caller still owns
    // the font and may delete it.
    SelectObject(context, previous);
    ReleaseDC(window, context);
    return size.cx;
}

int showBox(HWND owner, const std::wstring& text, UINT flags) {
    return MessageBoxW(owner, text.c_str(), ToolTitle, flags);
}

void placeAll(const std::vector<PlacedControl>& controls, UINT dpi) {
    for (const PlacedControl& control : controls) {
        // The rectangle's right and bottom hold width and height, so they are scaled as sizes.
        // Neither call here asks for a repaint; that stays with the caller.
        MoveWindow(control.window, scaled(control.layout.left, dpi), scaled(control.layout.top, dpi),
                   scaled(control.layout.right, dpi), scaled(control.layout.bottom, dpi), FALSE);
        if (control.font) SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(*control.font), FALSE);
    }
}
