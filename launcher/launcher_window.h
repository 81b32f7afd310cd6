#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "launcher/form_services.h"

// The launcher's window: a fixed 640 x 480 client area in the centre of the screen, filled by
// an embedded browser that opens no new windows, navigates only to http and https addresses and
// downloads nothing.
class cLAUNCHER_WINDOW : public cWEB_BROWSER {
public:
    static constexpr int CLIENT_WIDTH = 640;   // pixels
    static constexpr int CLIENT_HEIGHT = 480;  // pixels

    // Builds the window hidden. `onClose` runs when the user closes it; the main loop then ends.
    cLAUNCHER_WINDOW(const std::string& caption, std::function<void()> onClose);
    ~cLAUNCHER_WINDOW() override;
    cLAUNCHER_WINDOW(const cLAUNCHER_WINDOW&) = delete;
    cLAUNCHER_WINDOW& operator=(const cLAUNCHER_WINDOW&) = delete;

    void Navigate(const std::string& url) override;
    void Show();

private:
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);

    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    std::function<void()> onClose;
};
