// The window shell on GTK 3 and WebKitGTK 4.1.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string_view>

#include "os/os_error.h"
#include "shell/bridge.h"
#include "shell/gtk/gtk_dialogs.h"
#include "shell/shell.h"

namespace vellacor {
namespace {

// This and the origin below view string literals, so data() ends in a null byte and can be passed
// to the C functions as it is. The origin must begin with the scheme, or the window's page would
// not reach serve_request.
constexpr std::string_view kScheme = "app";
constexpr std::string_view kOrigin = "app://localhost";

// The page loads nothing from outside the program: only its own origin, and images also as
// data: URLs and as blob: URLs the page made itself (the thumbnails). Inline style attributes
// are the page's own, not outside content.
constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; "
    "object-src 'none'; frame-src 'none'; base-uri 'none'; form-action 'none'";

// What the callbacks share during a run. They receive its address as untyped user data, so it must
// neither move nor be freed while a view can still call them.
struct Shell {
  const AppConfig* config = nullptr;
  std::string key;
  CallHandler handler;
  DialogService dialogs;
  std::string error;  // why the window could not be made
};

// The path part of a URI of the private origin, or nullopt for any other URI.
std::optional<std::string_view> app_path(std::string_view uri) {
  if (!uri.starts_with(kOrigin)) return std::nullopt;
  std::string_view rest = uri.substr(kOrigin.size());
  if (!rest.empty() && rest.front() != '/') return std::nullopt;  // "app://localhost.evil/"
  rest = rest.substr(0, rest.find_first_of("?#"));
  return rest;
}

// Answers one request of the private scheme from the program's assets. A foreign URI and a failed
// lookup take the same way out, a "not found" error carrying the reason.
void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* shell = static_cast<const Shell*>(data);
  const auto path = app_path(webkit_uri_scheme_request_get_uri(request));
  Result<ServedAsset> served = path ? serve_asset(shell->config->assets, *path)
                                    : Result<ServedAsset>(fail("not this origin"));
  if (!served.ok()) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, served.error().c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The asset moves to the heap because WebKit may read the stream after this function has
  // returned. The GBytes points straight into the asset without copying, and its free function
  // deletes the asset when the last reference goes.
  auto* asset = new ServedAsset(std::move(served).value());
  GBytes* bytes = g_bytes_new_with_free_func(
      asset->bytes.data(), asset->bytes.size(),
      [](gpointer p) { delete static_cast<ServedAsset*>(p); }, asset);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, asset->mime_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", kContentSecurityPolicy);
  soup_message_headers_append(headers, "Content-Type", asset->mime_type.c_str());
  // The response takes ownership of the headers, which is why they are missing from the unrefs
  // below.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  // From here WebKit and the stream hold references of their own, so the local ones can be dropped
  // at once.
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// A message is answered only when it carries this run's key; anything else is dropped, and
// WebKit settles the poster's promise with undefined.
gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer data) {
  const auto* shell = static_cast<const Shell*>(data);
  // jsc_value_to_string would convert any value to text, so other types are turned away before it.
  // Returning TRUE without using the reply marks the message as handled.
  if (!jsc_value_is_string(value)) return TRUE;
  gchar* text = jsc_value_to_string(value);
  std::optional<BridgeMessage> message = open_bridge_message(text, shell->key);
  g_free(text);
  if (!message) return TRUE;

  // The answer may come long after this function returns, for instance when a dialog closes, so
  // both the context and the reply are kept alive by a reference. The callback gives both back, so
  // the handler has to call it exactly once: a second call would use released objects, and a
  // missing one would leak them.
  JSCContext* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  webkit_script_message_reply_ref(reply);
  shell->handler(*message, shell->dialogs, [context, reply](BridgeReply answer) {
    if (answer.ok) {
      // The bytes are borrowed from `answer`, which is enough because the JavaScript string is
      // made before the callback ends. The length is passed along, so the text is not cut at a
      // null byte.
      GBytes* bytes = g_bytes_new_static(answer.text.data(), answer.text.size());
      JSCValue* result = jsc_value_new_string_from_bytes(context, bytes);
      webkit_script_message_reply_return_value(reply, result);
      g_object_unref(result);
      g_bytes_unref(bytes);
    } else {
      // An error message rejects the promise in the page, where the branch above resolves it.
      webkit_script_message_reply_return_error_message(reply, answer.text.c_str());
    }
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  });
  return TRUE;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  // Responses are left to WebKit's default handling. This has to come first, because a response
  // decision is not a navigation decision and the cast below would not hold for it.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // Only a plain navigation within the private origin goes ahead. A request for a new window is
  // ignored even for the program's own pages, and so is a navigation without a URI.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri && app_path(uri)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// Drags from inside the program (the page's own) go on to the view; anything dragged in from
// outside is refused, so a dropped file changes nothing.
bool from_outside(GdkDragContext* context) {
  // GTK knows the source widget only for drags that began in this process; for all others it is
  // null.
  return gtk_drag_get_source_widget(context) == nullptr;
}

gboolean on_drag_motion(GtkWidget*, GdkDragContext* context, int, int, guint time, gpointer) {
  if (!from_outside(context)) return FALSE;
  // An action of 0 tells the source that nothing can be dropped here. Returning TRUE then keeps
  // the event from the view's own handler.
  gdk_drag_status(context, GdkDragAction(0), time);
  return TRUE;
}

gboolean on_drag_drop(GtkWidget*, GdkDragContext* context, int, int, guint time, gpointer) {
  if (!from_outside(context)) return FALSE;
  // The drag still has to be finished for the source to be released; the two FALSE values report
  // no success and ask it not to delete its data.
  gtk_drag_finish(context, FALSE, FALSE, time);
  return TRUE;
}

void on_drag_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer) {
  // This signal has no return value to stop it with, so its emission is stopped by name. The view
  // is thus not told of the end of a drag whose motion was withheld from it.
  if (from_outside(context)) g_signal_stop_emission_by_name(widget, "drag-leave");
}

Status make_data_folder(const std::string& folder) {
  // Missing parents are created too, open to the user alone (0700). A folder that already exists
  // counts as success and keeps its permissions.
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    return fail("cannot create the data folder " + folder + ": " + os::last_error_text());
  }
  return ok_status();
}

// Builds the view from its parts: storage, scheme, bridge script, message handler and settings.
// All of them must be in place before the caller loads a page. The view is returned with a
// floating reference, which the window takes over when the view is added to it.
WebKitWebView* make_web_view(Shell& shell, const std::string& data_folder) {
  WebKitWebsiteDataManager* data =
      webkit_website_data_manager_new("base-data-directory", data_folder.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme.data());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme.data());
  // The last argument is a destroy function; with none given, WebKit does not free the shell it is
  // handed here.
  webkit_web_context_register_uri_scheme(context, kScheme.data(), serve_request, &shell, nullptr);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The script carries this run's key. It is added at document start, so it runs before the page's
  // own scripts, and to the top frame only, so that embedded frames do not receive it.
  const std::string script = bridge_script(shell.key);
  WebKitUserScript* user_script =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, user_script);
  webkit_user_script_unref(user_script);
  const std::string handler_name(kBridgeHandlerName);
  const std::string signal = "script-message-with-reply-received::" + handler_name;
  // Connected before the handler is registered, so that no message can arrive with nobody
  // listening. The signal's detail, the part after "::", limits it to this handler's name.
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_bridge_message), &shell);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content, handler_name.c_str(), nullptr);

  WebKitSettings* settings = webkit_settings_new_with_settings(
      "enable-javascript", TRUE, "javascript-can-open-windows-automatically", FALSE,
      "enable-back-forward-navigation-gestures", FALSE, nullptr);
  // The context and the content manager can be given only at construction, hence g_object_new. The
  // view holds its own references, so the local ones are released right after.
  auto* view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                   "user-content-manager", content, "settings", settings, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  g_object_unref(context);

  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  // Returning no widget refuses the new view, so window.open in the page opens nothing.
  g_signal_connect(view, "create",
                   G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* {
                     return nullptr;
                   }),
                   nullptr);
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_drag_motion), nullptr);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), nullptr);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_drag_leave), nullptr);
  return view;
}

// Builds the main window; runs once the event loop has started.
gboolean create_main_window(gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  const AppConfig& config = *shell.config;
  gchar* folder = g_build_filename(g_get_user_data_dir(), config.identity.app_id.c_str(), nullptr);
  const std::string data_folder = folder;
  g_free(folder);
  // The loop is already running at this point, so the failure cannot simply be returned. It is
  // left in the shell, the loop is stopped, and run_main_window reports it.
  if (Status made = make_data_folder(data_folder); !made.ok()) {
    shell.error = made.error();
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), config.window.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), config.window.width, config.window.height);
  // Four bytes per pixel, RGB with alpha, rows without padding. The pixbuf does not copy the
  // pixels and has no function to free them, so they must outlive the window's icon.
  GdkPixbuf* icon = gdk_pixbuf_new_from_data(config.window.icon->data(), GDK_COLORSPACE_RGB, TRUE,
                                             8, kWindowIconSize, kWindowIconSize,
                                             kWindowIconSize * 4, nullptr, nullptr);
  gtk_window_set_icon(GTK_WINDOW(window), icon);
  g_object_unref(icon);
  // Closing the window ends gtk_main and with it run_main_window.
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  // Needs the window as owner, and must be set before the page loads, because a bridge message
  // hands this service to the call handler.
  shell.dialogs = gtk_dialog_service(GTK_WINDOW(window), config.identity.product_name);
  WebKitWebView* view = make_web_view(shell, data_folder);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  const std::string page = std::string(kOrigin) + "/" + config.window.page;
  webkit_web_view_load_uri(view, page.c_str());
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return G_SOURCE_REMOVE;
}

}  // namespace

// Must succeed before run_main_window is called. The program name is set ahead of gtk_init_check,
// which derives the window class from it, and the class is corrected afterwards.
Status start_window_system(const AppConfig& config) {
  // The program name is the app id, and GTK gives it to Wayland as the window's app id.
  g_set_prgname(config.identity.app_id.c_str());
  g_set_application_name(config.identity.product_name.c_str());
  // Unlike gtk_init, which ends the process when no display can be opened, this returns, so the
  // caller gets a status with the reason.
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = gdk_get_display_arg_name();
    return fail(display ? std::string("cannot open display: ") + display : "cannot open display");
  }
  // On X11 the initialisation has made the window class the program name capitalised; it is
  // the app id itself, so that the desktop entry's StartupWMClass names the window's class.
  gdk_set_program_class(config.identity.app_id.c_str());
  return ok_status();
}

// Runs the window until it is closed and blocks meanwhile. `config` is kept by address and must
// stay valid for the life of the process; the key and the handler are copied.
Status run_main_window(const AppConfig& config, const std::string& key,
                       const CallHandler& handler) {
  auto shell = std::make_unique<Shell>();
  shell->config = &config;
  shell->key = key;
  shell->handler = handler;
  // The window is built from inside the loop, because gtk_main_quit, which the failure path calls,
  // works only while gtk_main is running.
  g_idle_add_full(G_PRIORITY_HIGH, create_main_window, shell.get(), nullptr);
  gtk_main();
  // On this path no view was made, so nothing holds the shell's address and the unique_ptr may
  // free it.
  if (!shell->error.empty()) return fail(shell->error);
  // The view and its processes stay until the process exits; the shell must outlive them.
  shell.release();
  return ok_status();
}

}  // namespace vellacor
