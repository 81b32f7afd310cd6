/*
 * Builds a hidden, fixed-size, centred top-level window holding one restricted web view, and
 * routes the user's close to onClose before quitting the GTK main loop.
 */
#include "launcher/launcher_window.h"

#include "launcher/web_view_policy.h"

cLAUNCHER_WINDOW::cLAUNCHER_WINDOW(const std::string& caption, std::function<void()> onClose)
    : onClose(std::move(onClose)) {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), caption.c_str());
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    gtk_widget_set_size_request(GTK_WIDGET(view), CLIENT_WIDTH, CLIENT_HEIGHT);
    RestrictWebView(view);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    BlockNewWindowShortcut(window);
    g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), this);
}

cLAUNCHER_WINDOW::~cLAUNCHER_WINDOW() { gtk_widget_destroy(window); }

void cLAUNCHER_WINDOW::Navigate(const std::string& url) { webkit_web_view_load_uri(view, url.c_str()); }

void cLAUNCHER_WINDOW::Show() { gtk_widget_show_all(window); }

gboolean cLAUNCHER_WINDOW::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<cLAUNCHER_WINDOW*>(self)->onClose();
    gtk_main_quit();
    // TRUE keeps GTK's default handler from destroying the widget now, so the view stays valid
    // while onClose and the rest of the main loop finish.
    return TRUE;  // the destructor destroys the window
}
