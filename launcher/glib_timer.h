#pragma once
#include <glib.h>

#include <functional>

#include "launcher/form_services.h"

// One-shot timer on the GLib main loop of the launcher's thread.
class cGLIB_TIMER : public cONE_SHOT_TIMER {
public:
    explicit cGLIB_TIMER(std::function<void()> onTimer) : onTimer(std::move(onTimer)) {}
    ~cGLIB_TIMER() override { Stop(); }
    cGLIB_TIMER(const cGLIB_TIMER&) = delete;
    cGLIB_TIMER& operator=(const cGLIB_TIMER&) = delete;

    void Start(uint32_t intervalMs) override;
    void Stop() override;

private:
    static gboolean Fire(gpointer self);

    std::function<void()> onTimer;
    guint source = 0;  // the armed GLib timeout, 0 when none
};
