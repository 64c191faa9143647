// The dialog service on GTK: file choosers (GtkFileChooserNative) and message boxes
// (GtkMessageDialog), each modal and transient for the main window and shown without a nested
// loop, so the event loop and the page keep running; each call is answered from the dialog's
// "response" signal.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "shell/bridge_call.h"

namespace vellacor {

// The service for dialogs owned by `owner`; message boxes without a title get `product_name`.
DialogService gtk_dialog_service(GtkWindow* owner, std::string product_name);

}  // namespace vellacor
