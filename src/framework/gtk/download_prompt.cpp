/*
 * Makes every download of a WebKit context ask for its destination. download-started connects
 * decide-destination on each new download, and that handler runs a native save dialog modally,
 * then either sets the chosen path or cancels the download.
 */
#include "download_prompt.hpp"

#include <gtk/gtk.h>

namespace zelm::gtk {
namespace {

// Returning TRUE marks the destination as decided, so no other handler and no default location is
// used.
gboolean decide_destination(WebKitDownload* download, const char* suggested_name, gpointer) {
    GtkWindow* parent = nullptr;
    if (WebKitWebView* view = webkit_download_get_web_view(download)) {
        GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
        // A view that is not yet in a window is its own toplevel, hence the type check; without a
        // parent the dialog is shown unattached.
        if (GTK_IS_WINDOW(top)) parent = GTK_WINDOW(top);
    }
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new("Save File", parent, GTK_FILE_CHOOSER_ACTION_SAVE,
                                                                "_Save", "_Cancel");
    GtkFileChooser* as_chooser = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_do_overwrite_confirmation(as_chooser, TRUE);
    if (const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) {
        gtk_file_chooser_set_current_folder(as_chooser, downloads);
    }
    if (suggested_name && *suggested_name) gtk_file_chooser_set_current_name(as_chooser, suggested_name);
    // Blocks in a nested main loop until the user answers.
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        g_autofree char* path = gtk_file_chooser_get_filename(as_chooser);
        webkit_download_set_allow_overwrite(download, TRUE);  // the dialog asked already
        webkit_download_set_destination(download, path);
    } else {
        webkit_download_cancel(download);
    }
    g_object_unref(chooser);
    return TRUE;
}

}  // namespace

void ask_where_downloads_go(WebKitWebContext* context) {
    g_signal_connect(context, "download-started", G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
        g_signal_connect(download, "decide-destination", G_CALLBACK(decide_destination), nullptr);
    }), nullptr);
}

}  // namespace zelm::gtk
