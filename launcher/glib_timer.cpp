/*
 * Arms a GLib timeout that calls onTimer once; source holds the armed timeout so Stop and a new
 * Start remove it first. Fire clears source before calling onTimer, so a Stop from inside the
 * callback removes nothing.
 */
#include "launcher/glib_timer.h"

void cGLIB_TIMER::Start(uint32_t intervalMs) {
    Stop();
    source = g_timeout_add(intervalMs, Fire, this);
}

void cGLIB_TIMER::Stop() {
    if (source != 0) g_source_remove(source);
    source = 0;
}

gboolean cGLIB_TIMER::Fire(gpointer self) {
    auto* timer = static_cast<cGLIB_TIMER*>(self);
    timer->source = 0;  // this timeout ends with G_SOURCE_REMOVE
    timer->onTimer();
    return G_SOURCE_REMOVE;
}
