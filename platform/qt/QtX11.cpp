// Requests to the X server and the window manager on Qt's connection, and Qt's native X events read.
#include "platform/qt/QtX11.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>

namespace {

xcb_connection_t* QtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

struct TFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using TReply = std::unique_ptr<T, TFree>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const TReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t RootOf(xcb_connection_t* c) {
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screen.rem ? screen.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Whether the window manager lists atom among what it supports (_NET_SUPPORTED on the root window).
bool Supported(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) {
    const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == atom) return true;
    return false;
}

std::optional<TRect> ReadFrameExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents) {
    const TReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
    // Left, right, top, bottom.
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return TRect{static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3])};
}

}  // namespace

bool OnX11() { return QtConnection() != nullptr; }

std::optional<TRect> RequestFrameExtents(std::uint32_t window, int timeoutMs) {
    xcb_connection_t* c = QtConnection();
    if (!c || window == 0) return std::nullopt;
    const xcb_window_t root = RootOf(c);
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) return std::nullopt;
    if (!Supported(c, root, request)) return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // The answer is a property on our window; Qt reads the connection's events, so this reads the
    // property itself, a round trip at a time, rather than waiting for the PropertyNotify.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const std::optional<TRect> found = ReadFrameExtents(c, window, extents)) return found;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::uint32_t DestroyedWindow(const void* xcbEvent) {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit marks an event another client sent.
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return 0;
    return reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
}

TX11Press PressOf(const void* xcbEvent) {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_BUTTON_PRESS) {
        const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
        return {press->event, press->time};
    }
    // Qt takes the mouse through the X Input extension where the server has it (version 2.2 and later).
    if (type != XCB_GE_GENERIC) return {};
    static const std::uint8_t inputOpcode = [] {
        xcb_connection_t* c = QtConnection();
        const xcb_query_extension_reply_t* input = c ? xcb_get_extension_data(c, &xcb_input_id) : nullptr;
        return input && input->present ? input->major_opcode : std::uint8_t{0};
    }();
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (inputOpcode == 0 || generic->extension != inputOpcode || generic->event_type != XCB_INPUT_BUTTON_PRESS) return {};
    const auto* press = reinterpret_cast<const xcb_input_button_press_event_t*>(event);
    return {press->event, press->time};
}

void BringBack(std::uint32_t window, std::uint32_t userTime, std::uint32_t activeWindow) {
    xcb_connection_t* c = QtConnection();
    if (!c || window == 0) return;
    // An iconified window mapped again returns to the normal state (ICCCM 4.1.4).
    xcb_map_window(c, window);
    // Then activated as an application asks for it (EWMH _NET_ACTIVE_WINDOW), with the time of the user's
    // press: a window manager that guards against focus stealing lets a window be activated in answer
    // to the user's own action.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(c, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 1;  // source: an application
    message.data.data32[1] = userTime;
    message.data.data32[2] = activeWindow;
    xcb_send_event(c, 0, RootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

std::vector<std::uint8_t> KeysDownNow() {
    xcb_connection_t* c = QtConnection();
    if (!c) return {};
    const TReply<xcb_query_keymap_reply_t> reply(xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    if (!reply) return {};
    return std::vector<std::uint8_t>(std::begin(reply->keys), std::end(reply->keys));
}
