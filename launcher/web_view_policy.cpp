/*
 * Confines a web view through WebKit signal handlers. Policy decisions refuse non-http(s)
 * navigation, new windows and responses the view cannot display. New-window requests get no
 * widget, every download is cancelled, and context-menu entries that open windows, save files or
 * inspect are removed. Ctrl+N is swallowed at the window. RestrictWebView wires the view and its
 * context, and BlockNewWindowShortcut wires the top-level window; cLAUNCHER_WINDOW calls both
 * while building, before the first Navigate.
 */
#include "launcher/web_view_policy.h"

#include <algorithm>
#include <iterator>

#include "launcher/form_main.h"

namespace {

bool AllowsNavigation(WebKitNavigationPolicyDecision* decision) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // A request without a URI counts as refused. Addresses such as "about:blank" or "file:" are
    // refused too, since only an http or https scheme with text after it passes.
    return uri && IsWebAddress(uri);
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    bool allow = true;
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
        allow = AllowsNavigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        break;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        allow = false;
        break;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        // A type the browser cannot show would become a download.
        allow = webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision));
        break;
    }
    // FALSE lets WebKit go on with its default handling; otherwise the decision is ignored and
    // TRUE marks it handled.
    if (allow) return FALSE;  // the browser's own handling
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) {
    return nullptr;  // no new window
}

void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) { webkit_download_cancel(download); }

bool IsRemovedMenuAction(WebKitContextMenuAction action) {
    static constexpr WebKitContextMenuAction REMOVED[] = {
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,  WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW, WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW, WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK,   WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT,
    };
    return std::find(std::begin(REMOVED), std::end(REMOVED), action) != std::end(REMOVED);
}

gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
    // Walks from the last item down, so removing an item never shifts the positions still to be
    // visited.
    for (guint i = webkit_context_menu_get_n_items(menu); i-- > 0;) {
        WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
        if (IsRemovedMenuAction(webkit_context_menu_item_get_stock_action(item)))
            webkit_context_menu_remove(menu, item);
    }
    return FALSE;  // show what is left
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer) {
    const bool control = (event->state & GDK_CONTROL_MASK) != 0;
    // Returning true marks the key handled, so the view never receives Ctrl+N, in either case of
    // the letter.
    return control && (event->keyval == GDK_KEY_n || event->keyval == GDK_KEY_N);
}

}  // namespace

void RestrictWebView(WebKitWebView* view) {
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(OnCreate), nullptr);
    g_signal_connect(view, "context-menu", G_CALLBACK(OnContextMenu), nullptr);
    g_signal_connect(webkit_web_view_get_context(view), "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
}

void BlockNewWindowShortcut(GtkWidget* window) {
    g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);
}
