/*
 * Turns a dialog call from the page into a GTK window and its result into one JSON reply. The
 * service reads the arguments first and answers a bad request at once; otherwise it opens the
 * window and returns, and the reply is sent later from a "response" handler. Between those two
 * moments the state lives on the heap and travels as the signal's raw user data, which the handler
 * takes back into a unique_ptr. A save may pass through a second box that asks about replacing a
 * file, and that box can send the user back to the still living chooser.
 */
#include "shell/gtk/gtk_dialogs.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/json_text.h"
#include "os/file_kind.h"
#include "shell/dialog_options.h"

namespace vellacor {
namespace {

// GTK's own wording, in the user's language where GTK has a translation.
const char* gtk_text(const char* msgid) { return g_dgettext("gtk30", msgid); }

// State of one open file dialog. While the chooser is showing, the pointer connected to its
// "response" signal is the owner; while a handler runs, a unique_ptr is.
struct FileDialog {
  GtkWindow* owner;
  FileDialogRequest request;
  Respond respond;
  GtkFileChooserNative* chooser;
};

// Ends a file dialog: replies, then destroys the chooser and drops the reference that
// gtk_file_chooser_native_new gave. Taking the unique_ptr by value frees the state on return, so
// nothing may use the dialog afterwards. An empty `paths` is the cancelled case and is answered
// with null.
void finish(std::unique_ptr<FileDialog> dialog, const std::vector<std::string>& paths) {
  dialog->respond(BridgeReply::success(dialog_answer(dialog->request, paths)));
  gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(dialog->chooser));
  g_object_unref(dialog->chooser);
}

std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* it = names; it; it = it->next) paths.emplace_back(static_cast<char*>(it->data));
  // GTK hands over both the list and its strings, so both are freed once the names have been
  // copied.
  g_slist_free_full(names, g_free);
  return paths;
}

// State of the replace question. It owns the file dialog beneath it, whose chooser is hidden but
// not destroyed, along with the completed path to answer with.
struct PendingReplace {
  std::unique_ptr<FileDialog> dialog;
  std::string path;
};

// Any response other than Replace, closing the box included, leads back to the chooser without a
// reply, so the page's call stays open until the user picks again or cancels there.
void on_replace_response(GtkDialog* self, int response, gpointer data) {
  std::unique_ptr<PendingReplace> pending(static_cast<PendingReplace*>(data));
  gtk_widget_destroy(GTK_WIDGET(self));
  if (response == GTK_RESPONSE_ACCEPT) {
    finish(std::move(pending->dialog), {pending->path});
    return;
  }
  // Back to the chooser, as it was, to pick another name; its response handler owns the dialog.
  GtkNativeDialog* chooser = GTK_NATIVE_DIALOG(pending->dialog->chooser);
  // The chooser's signal still carries this same pointer, and on_file_response will adopt it again
  // at the next response. Without the release it would be freed here and then used after that.
  pending->dialog.release();
  gtk_native_dialog_show(chooser);
}

// A name typed without an extension gets the default one, and GTK's own overwrite check saw
// only the typed name; so the completed name is checked here before anything can replace it.
void confirm_replace(std::unique_ptr<FileDialog> dialog, std::string path) {
  gchar* name = g_path_get_basename(path.c_str());
  GtkWidget* box = gtk_message_dialog_new(
      GTK_WINDOW(dialog->owner), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
      gtk_text("A file named “%s” already exists.  Do you want to replace it?"), name);
  g_free(name);
  gtk_dialog_add_button(GTK_DIALOG(box), gtk_text("_Cancel"), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(box), gtk_text("_Replace"), GTK_RESPONSE_ACCEPT);
  // Enter on the untouched box cancels, so replacing a file takes a deliberate choice.
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
  auto* pending = new PendingReplace{std::move(dialog), std::move(path)};
  g_signal_connect(box, "response", G_CALLBACK(on_replace_response), pending);
  gtk_widget_show(box);
}

// Runs for every response of the chooser, possibly several times for one dialog when the replace
// question sends the user back. Each run takes ownership and must pass it on, either to finish or
// to confirm_replace.
void on_file_response(GtkNativeDialog*, int response, gpointer data) {
  std::unique_ptr<FileDialog> dialog(static_cast<FileDialog*>(data));
  if (response != GTK_RESPONSE_ACCEPT) {
    finish(std::move(dialog), {});
    return;
  }
  std::vector<std::string> paths = chosen_paths(GTK_FILE_CHOOSER(dialog->chooser));
  if (dialog->request.save && !paths.empty()) {
    const std::string typed = paths.front();
    // Typing "report" with a first filter of "xlsx" gives "report.xlsx". If that file exists, the
    // user is asked about it. A name that comes back unchanged is not asked about again, because
    // GTK's own check has already covered it.
    paths.front() = with_default_extension(typed, default_extension(dialog->request.filters));
    if (paths.front() != typed && os::exists(paths.front())) {
      confirm_replace(std::move(dialog), paths.front());
      return;
    }
  }
  finish(std::move(dialog), paths);
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  // A request without filters gets one entry that matches everything. The chooser takes over the
  // new filter's floating reference, so there is nothing to release here or in the loop below.
  if (filters.empty()) {
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_set_name(all, "All Files");
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_chooser_add_filter(chooser, all);
    return;
  }
  for (const FileFilter& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
      gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }
}

// Where the dialog opens. Without a folder from `defaultPath` it opens in the home folder:
// GTK's own start, the recently used files, lists no folders and takes no typed path.
void set_start(GtkFileChooser* chooser, const FileDialogRequest& request) {
  std::optional<std::string> folder;
  if (request.default_path && request.save) {
    const SaveStart start = save_start(*request.default_path, os::is_folder);
    // save_start also returns folders that do not exist. Such a folder is ignored and the dialog
    // opens in the home folder, but the proposed name is still filled in.
    if (start.folder && os::is_folder(*start.folder)) folder = start.folder;
    if (start.name) gtk_file_chooser_set_current_name(chooser, start.name->c_str());
  } else if (request.default_path) {
    const std::string path = normalize_path(*request.default_path);
    if (os::is_folder(path)) {
      folder = path;
    } else if (os::exists(path)) {
      gtk_file_chooser_select_filename(chooser, path.c_str());
      // Selecting a file also moves the chooser to that file's folder; setting a current folder
      // afterwards would undo it.
      return;
    }
  }
  gtk_file_chooser_set_current_folder(chooser, folder ? folder->c_str() : g_get_home_dir());
}

void open_file_dialog(GtkWindow* owner, FileDialogRequest request, Respond respond) {
  const GtkFileChooserAction action = request.save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                          : GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* default_title = request.save        ? gtk_text("Save File")
                              : request.directory ? gtk_text("Select a folder")
                                                  : gtk_text("Open File");
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      request.title ? request.title->c_str() : default_title, owner, action, nullptr, nullptr);
  GtkFileChooser* as_chooser = GTK_FILE_CHOOSER(chooser);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_file_chooser_set_local_only(as_chooser, TRUE);
  // Several choices make sense for opening only, so a save dialog keeps to one name whatever the
  // request says.
  gtk_file_chooser_set_select_multiple(as_chooser, !request.save && request.multiple);
  gtk_file_chooser_set_create_folders(as_chooser, request.can_create_directories);
  gtk_file_chooser_set_do_overwrite_confirmation(as_chooser, request.save);
  // A folder chooser has no files to filter.
  if (!request.directory) add_filters(as_chooser, request.filters);
  set_start(as_chooser, request);
  // The request is moved away here, so everything that reads it, the title and the start folder
  // included, has to come before. The chooser must be connected before it is shown, as the handler
  // is what frees this state.
  auto* dialog = new FileDialog{owner, std::move(request), std::move(respond), chooser};
  g_signal_connect(chooser, "response", G_CALLBACK(on_file_response), dialog);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

// The answer names the button pressed; closing the box counts as its cancelling button.
std::string button_answer(MessageButtons buttons, int response) {
  switch (response) {
    case GTK_RESPONSE_OK:
      return "Ok";
    case GTK_RESPONSE_YES:
      return "Yes";
    case GTK_RESPONSE_NO:
      return "No";
    case GTK_RESPONSE_CANCEL:
      return "Cancel";
  }
  // Reached for responses that are not buttons, such as closing the window. A yes/no box then
  // answers "No", a box with a Cancel button "Cancel", and a plain one "Ok".
  switch (buttons) {
    case MessageButtons::ok:
      return "Ok";
    case MessageButtons::yes_no:
      return "No";
    default:
      return "Cancel";
  }
}

struct PendingMessage {
  MessageButtons buttons;
  Respond respond;
};

// Destroys the box before replying. The button's name is written as a JSON string, so the page
// receives "Yes" with its quotes as valid JSON.
void on_message_response(GtkDialog* self, int response, gpointer data) {
  std::unique_ptr<PendingMessage> pending(static_cast<PendingMessage*>(data));
  gtk_widget_destroy(GTK_WIDGET(self));
  std::string answer;
  append_json_string(answer, button_answer(pending->buttons, response));
  pending->respond(BridgeReply::success(answer));
}

void open_message_box(GtkWindow* owner, MessageRequest request, Respond respond) {
  const GtkMessageType type = request.kind == MessageKind::error     ? GTK_MESSAGE_ERROR
                              : request.kind == MessageKind::warning ? GTK_MESSAGE_WARNING
                                                                     : GTK_MESSAGE_INFO;
  const GtkButtonsType buttons = request.buttons == MessageButtons::ok ? GTK_BUTTONS_OK
                                 : request.buttons == MessageButtons::ok_cancel
                                     ? GTK_BUTTONS_OK_CANCEL
                                 : request.buttons == MessageButtons::yes_no ? GTK_BUTTONS_YES_NO
                                                                             : GTK_BUTTONS_NONE;
  // The page's text goes in as an argument of "%s", not as the format, so a message like "50%
  // done" is shown as written.
  GtkWidget* box = gtk_message_dialog_new(
      owner, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type, buttons, "%s",
      request.message.c_str());
  // GTK has no ready-made set of these three buttons, so the box starts with none and they are
  // added one by one.
  if (request.buttons == MessageButtons::yes_no_cancel) {
    gtk_dialog_add_button(GTK_DIALOG(box), gtk_text("_Yes"), GTK_RESPONSE_YES);
    gtk_dialog_add_button(GTK_DIALOG(box), gtk_text("_No"), GTK_RESPONSE_NO);
    gtk_dialog_add_button(GTK_DIALOG(box), gtk_text("_Cancel"), GTK_RESPONSE_CANCEL);
  }
  gtk_window_set_title(GTK_WINDOW(box), request.title.c_str());
  // GTK 3 no longer draws the message type's picture by itself.
  const char* icon = type == GTK_MESSAGE_ERROR     ? "dialog-error"
                     : type == GTK_MESSAGE_WARNING ? "dialog-warning"
                                                   : "dialog-information";
  GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG);
  // gtk_widget_show on the box does not show its children, so the image has to be made visible
  // itself.
  gtk_widget_show(image);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(box), image);
  G_GNUC_END_IGNORE_DEPRECATIONS
  auto* pending = new PendingMessage{request.buttons, std::move(respond)};
  g_signal_connect(box, "response", G_CALLBACK(on_message_response), pending);
  gtk_widget_show(box);
}

}  // namespace

// The returned function keeps a plain pointer to `owner`, which must therefore outlive its use,
// and its own copy of the product name. Every operation other than "message" is handed to the file
// dialog reader under its own name, and that name also appears in the error texts.
DialogService gtk_dialog_service(GtkWindow* owner, std::string product_name) {
  return [owner, product_name](const std::string& operation, const nlohmann::json& args,
                               Respond respond) {
    if (operation == "message") {
      Result<MessageRequest> request = read_message_request(args, product_name);
      if (!request.ok()) return respond(BridgeReply::failure(request.error()));
      return open_message_box(owner, std::move(request).value(), std::move(respond));
    }
    Result<FileDialogRequest> request = read_file_dialog_request(operation, args);
    if (!request.ok()) return respond(BridgeReply::failure(request.error()));
    open_file_dialog(owner, std::move(request).value(), std::move(respond));
  };
}

}  // namespace vellacor
