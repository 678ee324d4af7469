// A window's legacy title (WM_NAME) written as compound text through Xlib, whatever the locale.
#include "platform/qt/QtX11.h"

#include <QGuiApplication>

// Last: Xlib's macros (None, Bool, Status) must not reach Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

void SetLegacyTitle(std::uint32_t window, const std::string& utf8Title) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display || window == 0) return;
    // Qt hands Xlib the title as UTF-8 to convert from the locale's encoding, which garbles it in any
    // locale but a UTF-8 one. From UTF-8 Xlib makes a Latin-1 STRING where that says it all, and compound
    // text otherwise, as ICCCM asks, in every locale.
    char* list[] = {const_cast<char*>(utf8Title.c_str())};
    XTextProperty text{};
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) < 0) return;
    XSetWMName(display, window, &text);
    XFree(text.value);
    XFlush(display);
}
