// The GMainContext that libnice and libsoup work on, iterated by the thread
// that made it whenever the session waits for a datagram: no threads of
// our own, and no locks between the libraries' callbacks.
#pragma once

#include "platform/machine/machine.h"

typedef struct _GMainContext GMainContext;

namespace platform::net {

class EventLoop {
public:
    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    GMainContext* context() const { return loopContext; }
    // Runs what is due, waiting at most `timeout` for something to happen
    // (0: only what is due now).
    void iterate(Nanoseconds timeout);

private:
    GMainContext* loopContext;
};

}  // namespace platform::net
