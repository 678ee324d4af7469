// The session bus asked once, with a deadline, through libdbus's non-blocking calls.
#include "platform/qt/SessionBusProbe.h"

#include <dbus/dbus.h>

#include <chrono>
#include <memory>

namespace {

struct TCloseConnection {
    void operator()(DBusConnection* c) const {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};
struct TUnrefMessage {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
struct TUnrefPending {
    void operator()(DBusPendingCall* p) const { dbus_pending_call_unref(p); }
};

}  // namespace

bool SessionBusAnswers(const std::string& address, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    DBusError error;
    dbus_error_init(&error);
    // Private: the shared connection would be the one Qt is handed later, already spoilt or closed.
    const std::unique_ptr<DBusConnection, TCloseConnection> connection(dbus_connection_open_private(address.c_str(), &error));
    dbus_error_free(&error);
    if (!connection) return false;
    // A bus that goes away while we ask must not end the process.
    dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);
    const std::unique_ptr<DBusMessage, TUnrefMessage> hello(dbus_message_new_method_call(
        DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"));
    DBusPendingCall* raw = nullptr;
    if (!hello || !dbus_connection_send_with_reply(connection.get(), hello.get(), &raw, timeoutMs) || !raw) return false;
    const std::unique_ptr<DBusPendingCall, TUnrefPending> pending(raw);
    // Authentication and the call both advance only here, each wait bounded by what is left of the
    // deadline (send_with_reply_and_block would wait without a limit while authenticating).
    while (!dbus_pending_call_get_completed(pending.get())) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || !dbus_connection_read_write_dispatch(connection.get(), static_cast<int>(left))) return false;
    }
    const std::unique_ptr<DBusMessage, TUnrefMessage> reply(dbus_pending_call_steal_reply(pending.get()));
    return reply && dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
}
