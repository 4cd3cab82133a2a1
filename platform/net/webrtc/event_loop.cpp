// Iterating one GMainContext, made the thread's default so that libsoup's
// requests land on it too.
#include "platform/net/webrtc/event_loop.h"

#include <glib.h>

namespace platform::net {

EventLoop::EventLoop() : loopContext(g_main_context_new()) { g_main_context_push_thread_default(loopContext); }

EventLoop::~EventLoop() {
    // Runs callbacks already due, such as the end of an agent's closing, while the context still
    // exists.
    while (g_main_context_iteration(loopContext, FALSE)) {
    }
    g_main_context_pop_thread_default(loopContext);
    g_main_context_unref(loopContext);
}

void EventLoop::iterate(Nanoseconds timeout) {
    // Rounds up, so a short wait doesn't become a busy poll: 1 ns gives 1 ms, 1,500,000 ns gives 2
    // ms, 0 stays 0.
    const guint milliseconds = static_cast<guint>((timeout + 999'999) / 1'000'000);
    if (milliseconds > 0) {
        // Wakes the blocking iteration below when nothing else does.
        GSource* deadline = g_timeout_source_new(milliseconds);
        g_source_set_callback(deadline, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach(deadline, loopContext);
        g_main_context_iteration(loopContext, TRUE);
        g_source_destroy(deadline);
        g_source_unref(deadline);
    }
    while (g_main_context_iteration(loopContext, FALSE)) {
    }
}

}  // namespace platform::net
