// An error box in Xlib's core drawing: black text on white with the server's own "fixed" font, which
// every X server has and every visual (a 256-colour palette too) can show.
#include "platform/qt/X11MessageBox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Shows a modal box on a display connection of its own and blocks in its own event loop until the
// user dismisses it. The message is split into lines first, because the widest line and the number
// of lines fix the window's size and the button's place before the window exists. The loop then
// redraws from those same numbers on exposure and tests clicks against them. The connection is
// held by a smart pointer, so every return closes it.
struct TCloseDisplay {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

// A trailing newline adds no extra line, an empty line in the middle is kept, and an empty text
// gives no lines: "a\n\nb\n" becomes "a", "" and "b".
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int TextWidth(XFontStruct* font, const std::string& s) { return XTextWidth(font, s.data(), static_cast<int>(s.size())); }

}  // namespace

bool ShowX11MessageBox(const std::string& title, const std::string& message) {
    const std::unique_ptr<Display, TCloseDisplay> owned(XOpenDisplay(nullptr));
    Display* d = owned.get();
    if (!d) return false;
    XFontStruct* font = XLoadQueryFont(d, "fixed");
    if (!font) return false;
    const int screen = DefaultScreen(d);
    const unsigned long black = BlackPixel(d, screen), white = WhitePixel(d, screen);
    const std::vector<std::string> lines = LinesOf(message);
    // Two pixels of leading go into each line. With ascent 11 and descent 2 a line takes 15, so
    // two lines need 16 + 30 + 16 + 25 + 16 = 103 pixels of height, and the button starts at 62.
    const int lineHeight = font->ascent + font->descent + 2, margin = 16;
    const std::string ok = "OK";
    int textWidth = TextWidth(font, title);
    for (const std::string& line : lines) textWidth = std::max(textWidth, TextWidth(font, line));
    const int buttonWidth = TextWidth(font, ok) + 40, buttonHeight = lineHeight + 10;
    const int width = std::max(textWidth, buttonWidth) + 2 * margin;
    const int height = margin + static_cast<int>(lines.size()) * lineHeight + margin + buttonHeight + margin;
    // Clamped at 0 so that a box larger than the screen still shows its top left corner.
    const int x = std::max(0, (DisplayWidth(d, screen) - width) / 2), y = std::max(0, (DisplayHeight(d, screen) - height) / 2);
    const Window box = XCreateSimpleWindow(d, RootWindow(d, screen), x, y, width, height, 1, black, white);
    XStoreName(d, box, title.c_str());
    // The modern title as well: window managers and tools look there first.
    XChangeProperty(d, box, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // Having asked for this protocol, the box gets the window manager's close as a ClientMessage;
    // otherwise the manager may simply cut the connection.
    Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, box, &deleteWindow, 1);
    XSizeHints size{};
    size.flags = PPosition | PMinSize | PMaxSize;
    size.x = x;
    size.y = y;
    // Equal minimum and maximum ask for a fixed size, since the layout is worked out only once.
    size.min_width = size.max_width = width;
    size.min_height = size.max_height = height;
    XSetWMNormalHints(d, box, &size);
    // Chosen before the window is mapped, or the first Expose could be missed and the box stay
    // blank.
    XSelectInput(d, box, ExposureMask | KeyPressMask | ButtonPressMask | StructureNotifyMask);
    GC gc = XCreateGC(d, box, 0, nullptr);
    XSetFont(d, gc, font->fid);
    XSetForeground(d, gc, black);
    XSetBackground(d, gc, white);
    XMapRaised(d, box);
    const int buttonX = (width - buttonWidth) / 2, buttonY = height - margin - buttonHeight;
    for (bool open = true; open;) {
        XEvent e;
        XNextEvent(d, &e);
        switch (e.type) {
        case Expose:
            // A count above 0 means more Expose events of the same series follow; the last one
            // redraws everything.
            if (e.xexpose.count != 0) break;
            for (std::size_t i = 0; i < lines.size(); ++i)
                XDrawString(d, box, gc, margin, margin + static_cast<int>(i) * lineHeight + font->ascent, lines[i].data(),
                            static_cast<int>(lines[i].size()));
            XDrawRectangle(d, box, gc, buttonX, buttonY, buttonWidth, buttonHeight);
            XDrawString(d, box, gc, buttonX + (buttonWidth - TextWidth(font, ok)) / 2, buttonY + 5 + font->ascent,
                        ok.data(), static_cast<int>(ok.size()));
            break;
        case KeyPress: {
            // Index 0 takes the key's unshifted symbol, so Shift or Caps Lock makes no difference.
            const KeySym key = XLookupKeysym(&e.xkey, 0);
            open = !(key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space);
            break;
        }
        case ButtonPress:
            open = !(e.xbutton.x >= buttonX && e.xbutton.x < buttonX + buttonWidth && e.xbutton.y >= buttonY &&
                     e.xbutton.y < buttonY + buttonHeight);
            break;
        case ClientMessage:
            open = static_cast<Atom>(e.xclient.data.l[0]) != deleteWindow;
            break;
        case DestroyNotify:
            open = false;
            break;
        default:
            break;
        }
    }
    // These need the connection, which closes only when owned goes out of scope.
    XFreeGC(d, gc);
    XFreeFont(d, font);
    XDestroyWindow(d, box);
    return true;
}
