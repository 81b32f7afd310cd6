#pragma once
#include <webkit2/webkit2.h>

// Restricts an embedded browser: no new windows (scripts, links, Ctrl+N, context menu), no
// navigation outside http and https, no downloads.
void RestrictWebView(WebKitWebView* view);

// Swallows Ctrl+N in a window's key handling.
void BlockNewWindowShortcut(GtkWidget* window);
