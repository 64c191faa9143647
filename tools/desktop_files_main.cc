// vellacor-desktop-files OUT_DIR EXEC: writes, from the program's built-in identity, what a Linux
// desktop needs to list, start and match the program, laid out as under an install prefix's
// share/ (EXEC is the installed program's file name):
//   applications/APP_ID.desktop        the desktop entry: menu name, comment, icon and command,
//                                      and StartupWMClass, the class the window sets (APP_ID)
//   metainfo/APP_ID.metainfo.xml       AppStream metadata for the software catalogue
//   icons/hicolor/NxN/apps/APP_ID.png  the program's icon at each of its sizes
// OUT_DIR is emptied first, so that nothing of an earlier identity is left to install.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/result.h"
#include "shell/app_config.h"
#include "shell/app_icon.h"

namespace {

using vellacor::AppIdentity;
using vellacor::fail;
using vellacor::ok_status;
using vellacor::Status;
namespace fs = std::filesystem;

// The catalogue's long description; its summary is the identity's description.
constexpr const char* kLongDescription =
    "Vellacor turns a folder of before/after screenshots into a test-evidence workbook (XLSX). "
    "It pairs the images by their names, shows one row per item with thumbnails, lists what is "
    "missing or duplicated, and writes one worksheet with the images of each item scaled into "
    "its row.";

// Takes over the GError: the message is copied into the text before g_error_free, so a caller must
// pass a set error and not touch it afterwards. The result reads "what: message", ready for main
// to print.
Status take_error(GError* error, const std::string& what) {
  std::string text = what + ": " + error->message;
  g_error_free(error);
  return fail(text);
}

// The folder must exist already, as g_file_set_contents does not create it. The length is passed
// explicitly, so the text is written whole and without a trailing NUL.
Status write_text(const fs::path& file, const std::string& text) {
  GError* error = nullptr;
  if (!g_file_set_contents(file.c_str(), text.data(), static_cast<gssize>(text.size()), &error)) {
    return take_error(error, "cannot write " + file.string());
  }
  return ok_status();
}

// GKeyFile writes the values with the desktop entry format's escapes.
std::string desktop_entry(const AppIdentity& identity, const std::string& exec) {
  GKeyFile* entry = g_key_file_new();
  const char* group = G_KEY_FILE_DESKTOP_GROUP;
  g_key_file_set_string(entry, group, G_KEY_FILE_DESKTOP_KEY_TYPE,
                        G_KEY_FILE_DESKTOP_TYPE_APPLICATION);
  g_key_file_set_string(entry, group, G_KEY_FILE_DESKTOP_KEY_NAME, identity.product_name.c_str());
  g_key_file_set_string(entry, group, G_KEY_FILE_DESKTOP_KEY_COMMENT, identity.description.c_str());
  // A bare name, not a path: the desktop looks it up in the icon theme, so it has to equal the PNG
  // file name, less its extension, that write_all gives each icon.
  g_key_file_set_string(entry, group, G_KEY_FILE_DESKTOP_KEY_ICON, identity.app_id.c_str());
  g_key_file_set_string(entry, group, G_KEY_FILE_DESKTOP_KEY_EXEC, exec.c_str());
  g_key_file_set_boolean(entry, group, G_KEY_FILE_DESKTOP_KEY_TERMINAL, FALSE);
  const char* categories[] = {"Office"};
  g_key_file_set_string_list(entry, group, G_KEY_FILE_DESKTOP_KEY_CATEGORIES, categories, 1);
  g_key_file_set_string(entry, group, G_KEY_FILE_DESKTOP_KEY_STARTUP_WM_CLASS,
                        identity.app_id.c_str());
  // The returned buffer belongs to the caller, hence the copy into a std::string before both it
  // and the key file are freed.
  gchar* data = g_key_file_to_data(entry, nullptr, nullptr);
  std::string text = data;
  g_free(data);
  g_key_file_free(entry);
  return text;
}

// Escapes quotes as well as ampersands and angle brackets, so the result fits both between tags
// and inside the double-quoted attributes that metainfo builds. The -1 means the text ends at its
// first NUL.
std::string markup(const std::string& text) {
  gchar* escaped = g_markup_escape_text(text.c_str(), -1);
  std::string out = escaped;
  g_free(escaped);
  return out;
}

std::string metainfo(const AppIdentity& identity) {
  // Escaped once for two uses: the component id and the launchable, which must name the desktop
  // file that write_all puts in applications/.
  const std::string id = markup(identity.app_id);
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<component type=\"desktop-application\">\n";
  xml += "  <id>" + id + "</id>\n";
  xml += "  <metadata_license>CC0-1.0</metadata_license>\n";
  xml += "  <name>" + markup(identity.product_name) + "</name>\n";
  xml += "  <summary>" + markup(identity.description) + "</summary>\n";
  xml += "  <description>\n    <p>" + markup(kLongDescription) + "</p>\n  </description>\n";
  xml += "  <developer_name>" + markup(identity.developer) + "</developer_name>\n";
  xml += "  <launchable type=\"desktop-id\">" + id + ".desktop</launchable>\n";
  xml += "  <content_rating type=\"oars-1.1\"/>\n";
  xml += "  <releases>\n";
  xml += "    <release version=\"" + markup(identity.version) + "\" date=\"" +
         markup(identity.release_date) + "\"/>\n";
  xml += "  </releases>\n";
  xml += "</component>\n";
  return xml;
}

// Draws into a tightly packed RGBA buffer, 4 bytes a pixel with no padding between rows. At size
// 16 that is 16 * 16 * 4 = 1024 bytes, in rows of 64.
Status write_icon(int size, const fs::path& file) {
  // The cast comes first so that the whole product is computed as size_t, not int.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  vellacor::draw_app_icon(size, rgba);
  // The pixbuf borrows the pixels without copying them, and the null destroy function leaves them
  // to the vector. So rgba must stay alive and unresized until the unref below.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, size, size,
                                               size * 4, nullptr, nullptr);
  GError* error = nullptr;
  // The last nullptr ends the variadic list of save options, which is empty here; without it the
  // call would read past its arguments.
  const bool saved = gdk_pixbuf_save(pixbuf, file.c_str(), "png", &error, nullptr);
  g_object_unref(pixbuf);
  if (!saved) return take_error(error, "cannot write " + file.string());
  return ok_status();
}

// Creates missing parents too. Success is judged by the error code, not by the returned bool,
// which is also false when the folder already exists.
Status make_folder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail("cannot create " + folder.string() + ": " + error.message());
  return ok_status();
}

// Stops at the first failure and returns it, leaving in place whatever was written before.
Status write_all(const fs::path& out, const std::string& exec) {
  const AppIdentity identity = vellacor::app_identity();
  std::error_code error;
  // Removes the folder itself along with its contents, so a caller must not pass one that holds
  // anything else. A missing folder is no error, which lets a first run pass; make_folder then
  // creates it again as a parent.
  fs::remove_all(out, error);
  if (error) return fail("cannot empty " + out.string() + ": " + error.message());
  for (const char* folder : {"applications", "metainfo"}) {
    if (Status made = make_folder(out / folder); !made.ok()) return made;
  }
  if (Status written = write_text(out / "applications" / (identity.app_id + ".desktop"),
                                  desktop_entry(identity, exec));
      !written.ok()) {
    return written;
  }
  if (Status written =
          write_text(out / "metainfo" / (identity.app_id + ".metainfo.xml"), metainfo(identity));
      !written.ok()) {
    return written;
  }
  for (int size : vellacor::kAppIconSizes) {
    const std::string edge = std::to_string(size);
    // A size of 48 gives icons/hicolor/48x48/apps. Every size uses the same file name, and only
    // the folder tells them apart.
    const fs::path folder = out / "icons" / "hicolor" / (edge + "x" + edge) / "apps";
    if (Status made = make_folder(folder); !made.ok()) return made;
    if (Status written = write_icon(size, folder / (identity.app_id + ".png")); !written.ok()) {
      return written;
    }
  }
  return ok_status();
}

}  // namespace

// Exits with 2 for a wrong argument count, before anything is removed, with 1 when write_all
// fails, and with 0 once all files are written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR EXEC\n", argv[0]);
    return 2;
  }
  if (Status written = write_all(argv[1], argv[2]); !written.ok()) {
    std::fprintf(stderr, "vellacor-desktop-files: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
