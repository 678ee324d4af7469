/* A virtual mouse for the end-to-end tests on wlroots compositors: one pointer device that stays on the seat
 * for as long as this client runs, driven by commands on standard input.
 *
 * Usage: wlpointer WIDTH HEIGHT
 *   WIDTH and HEIGHT are the compositor's layout in logical pixels; "move" places the cursor in it.
 * Commands, one a line; each is answered with "ok" once the compositor has handled it (or "error: ..."):
 *   move X Y          the cursor to layout point X Y
 *   by DX DY          the cursor by DX DY
 *   down [BUTTON]     press BUTTON: left (the default), middle or right
 *   up [BUTTON]       release it
 *   click [BUTTON]    press and release
 * End of input ends the client, and with it the device.
 *
 * The compositor's virtual pointer protocol is not among the system's protocol files, so its two interfaces
 * are written out below as the protocol describes them, the way wayland-scanner would write them. */
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

/* zwlr_virtual_pointer_manager_v1 and zwlr_virtual_pointer_v1, version 1. Requests in protocol order: the
 * opcodes are the positions in these tables. Signatures: u uint, i int, f fixed, o object, n new id, ? nullable. */
extern const struct wl_interface zwlr_virtual_pointer_v1_interface;

static const struct wl_interface *create_pointer_types[] = {&wl_seat_interface, &zwlr_virtual_pointer_v1_interface};
static const struct wl_interface *no_types[] = {nullptr, nullptr, nullptr, nullptr, nullptr};

static const struct wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", create_pointer_types},
    {"destroy", "", no_types},
};
static const struct wl_interface zwlr_virtual_pointer_manager_v1_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, manager_requests, 0, nullptr,
};
enum { MANAGER_CREATE_VIRTUAL_POINTER = 0, MANAGER_DESTROY = 1 };

static const struct wl_message pointer_requests[] = {
    {"motion", "uff", no_types},                 /* time (ms), dx, dy in layout pixels */
    {"motion_absolute", "uuuuu", no_types},      /* time, x, y, x_extent, y_extent */
    {"button", "uuu", no_types},                 /* time, button (evdev code), state (wl_pointer) */
    {"axis", "uuf", no_types},                   /* time, axis, value */
    {"frame", "", no_types},                     /* ends one logical group of the requests above */
    {"axis_source", "u", no_types},
    {"axis_stop", "uu", no_types},
    {"axis_discrete", "uufi", no_types},
    {"destroy", "", no_types},
};
const struct wl_interface zwlr_virtual_pointer_v1_interface = {
    "zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, nullptr,
};
enum { POINTER_MOTION = 0, POINTER_MOTION_ABSOLUTE = 1, POINTER_BUTTON = 2, POINTER_FRAME = 4, POINTER_DESTROY = 8 };

static struct wl_seat *seat;
static struct wl_proxy *manager;

static void on_global(void*, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
    if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
static void on_global_remove(void*, struct wl_registry*, uint32_t) {}
static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

/* The protocol's time stamps: milliseconds of the monotonic clock, as input devices give them. */
static uint32_t now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static int button_code(const char *name) {
    if (!name || strcmp(name, "left") == 0) return BTN_LEFT;
    if (strcmp(name, "middle") == 0) return BTN_MIDDLE;
    if (strcmp(name, "right") == 0) return BTN_RIGHT;
    return -1;
}

static void press(struct wl_proxy *pointer, int button, uint32_t state) {
    wl_proxy_marshal(pointer, POINTER_BUTTON, now_ms(), static_cast<uint32_t>(button), state);
    wl_proxy_marshal(pointer, POINTER_FRAME);
}

int main(int argc, char **argv) {
    if (argc != 3 || atoi(argv[1]) <= 0 || atoi(argv[2]) <= 0) {
        fprintf(stderr, "usage: wlpointer WIDTH HEIGHT (the compositor's layout in logical pixels)\n");
        return 2;
    }
    const uint32_t width = static_cast<uint32_t>(atoi(argv[1])), height = static_cast<uint32_t>(atoi(argv[2]));

    struct wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        fprintf(stderr, "wlpointer: no Wayland display to connect to\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, nullptr);
    wl_display_roundtrip(display);
    if (!manager) {
        fprintf(stderr, "wlpointer: the compositor offers no zwlr_virtual_pointer_manager_v1\n");
        return 1;
    }
    struct wl_proxy *pointer = wl_proxy_marshal_constructor(manager, MANAGER_CREATE_VIRTUAL_POINTER,
                                                            &zwlr_virtual_pointer_v1_interface, seat, nullptr);
    if (wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "wlpointer: the compositor refused the virtual pointer\n");
        return 1;
    }

    char line[256];
    setvbuf(stdout, nullptr, _IOLBF, 0);
    while (fgets(line, sizeof line, stdin)) {
        char command[16] = "", argument[16] = "";
        double a = 0, b = 0;
        const int fields = sscanf(line, "%15s %lf %lf", command, &a, &b);
        sscanf(line, "%*s %15s", argument);
        if (fields <= 0) continue;
        if (strcmp(command, "move") == 0 && fields == 3) {
            if (a < 0 || b < 0 || a > width || b > height) {
                printf("error: %g,%g is outside the layout of %ux%u\n", a, b, width, height);
                continue;
            }
            wl_proxy_marshal(pointer, POINTER_MOTION_ABSOLUTE, now_ms(), static_cast<uint32_t>(a), static_cast<uint32_t>(b), width, height);
            wl_proxy_marshal(pointer, POINTER_FRAME);
        } else if (strcmp(command, "by") == 0 && fields == 3) {
            wl_proxy_marshal(pointer, POINTER_MOTION, now_ms(), wl_fixed_from_double(a), wl_fixed_from_double(b));
            wl_proxy_marshal(pointer, POINTER_FRAME);
        } else if (strcmp(command, "down") == 0 || strcmp(command, "up") == 0 || strcmp(command, "click") == 0) {
            const int button = button_code(argument[0] ? argument : nullptr);
            if (button < 0) {
                printf("error: no button named %s\n", argument);
                continue;
            }
            if (strcmp(command, "up") != 0) press(pointer, button, WL_POINTER_BUTTON_STATE_PRESSED);
            if (strcmp(command, "down") != 0) press(pointer, button, WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            printf("error: cannot read \"%.*s\"\n", static_cast<int>(strcspn(line, "\n")), line);
            continue;
        }
        /* The answer waits until the compositor has handled the requests, so the next step of a test sees them. */
        if (wl_display_roundtrip(display) < 0) {
            printf("error: the connection to the compositor broke\n");
            return 1;
        }
        printf("ok\n");
    }

    wl_proxy_marshal(pointer, POINTER_DESTROY);
    wl_proxy_destroy(pointer);
    wl_proxy_marshal(manager, MANAGER_DESTROY);
    wl_proxy_destroy(manager);
    if (seat) wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
