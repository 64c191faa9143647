/*
 * Turns the JSON arguments of dialog calls into request structs, and chosen paths back into JSON
 * text. Both readers go through OptionReader, which leaves a default in place when a member is
 * absent and words the error when its type is wrong. The remaining functions work on plain text:
 * filter patterns, default extensions and the folder and name a save dialog starts from. None of
 * them touches the file system itself; save_start asks its caller whether a path is a directory.
 */
#include "shell/dialog_options.h"

#include "base/json_decode.h"
#include "base/json_text.h"
#include "base/utf8.h"

namespace vellacor {
namespace {

using nlohmann::json;

// Reads optional members of one JSON object, keeping the first failure's text.
class OptionReader {
 public:
  // Keeps a reference to `object` and a view of `operation`, so both must outlive the reader.
  OptionReader(std::string_view operation, const json& object)
      : operation_(operation), object_(object) {}

  // Like the other readers, returns true and leaves `out` alone when the member is not given, so
  // the caller's default stands. False means that error() holds the reason.
  bool flag(const char* key, bool& out) {
    const json* value = find(key);
    if (!value) return true;
    if (!value->is_boolean()) return reject(key, invalid_type(*value, "a boolean"));
    out = value->get<bool>();
    return true;
  }

  bool text(const char* key, std::optional<std::string>& out) {
    const json* value = find(key);
    if (!value) return true;
    if (!value->is_string()) return reject(key, invalid_type(*value, "a string"));
    out = value->get<std::string>();
    return true;
  }

  // Filters are appended as they are read, so after a failure `out` may hold the earlier ones; the
  // caller then drops the whole request. Every error is reported under the outer `key`, whichever
  // filter caused it.
  bool filters(const char* key, std::vector<FileFilter>& out) {
    const json* value = find(key);
    if (!value) return true;
    if (!value->is_array()) return reject(key, invalid_type(*value, "a sequence"));
    for (const json& item : *value) {
      if (!item.is_object()) return reject(key, invalid_type(item, "struct DialogFilter"));
      FileFilter filter;
      const auto name = item.find("name");
      const auto extensions = item.find("extensions");
      if (name == item.end()) return reject(key, "missing field `name`");
      // Unlike a top-level option, a null here is not taken as absent: it is a value of the wrong
      // type.
      if (!name->is_string()) return reject(key, invalid_type(*name, "a string"));
      if (extensions == item.end()) return reject(key, "missing field `extensions`");
      if (!extensions->is_array()) return reject(key, invalid_type(*extensions, "a sequence"));
      filter.name = name->get<std::string>();
      for (const json& extension : *extensions) {
        if (!extension.is_string()) return reject(key, invalid_type(extension, "a string"));
        filter.extensions.push_back(extension.get<std::string>());
      }
      out.push_back(std::move(filter));
    }
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  // The member under `key`; absent and null both mean "not given".
  const json* find(const char* key) const {
    // Anything but an object counts as having no members.
    if (!object_.is_object()) return nullptr;
    const auto it = object_.find(key);
    return it == object_.end() || it->is_null() ? nullptr : &*it;
  }

  bool reject(const char* key, const std::string& reason) {
    error_ = invalid_args(key, operation_, reason);
    return false;
  }

  std::string_view operation_;
  const json& object_;
  std::string error_;
};

// Empty parts are kept, except after a final slash: "/a//b/" gives "", "a", "", "b". The parts are
// views into `path`.
std::vector<std::string_view> split_parts(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

}  // namespace

Result<FileDialogRequest> read_file_dialog_request(std::string_view operation, const json& args) {
  FileDialogRequest request;
  request.save = operation == "save";
  // Static, so that `options` and the reader can refer to it when the call brings no options.
  // Arguments that are not an object, and absent or null options, all end up here and leave the
  // defaults.
  static const json kNoOptions = json::object();
  const json* options = &kNoOptions;
  if (args.is_object()) {
    if (const auto it = args.find("options"); it != args.end() && !it->is_null()) {
      if (!it->is_object()) {
        const char* expected =
            request.save ? "struct SaveDialogOptions" : "struct OpenDialogOptions";
        return fail(invalid_args("options", operation, invalid_type(*it, expected)));
      }
      options = &*it;
    }
  }
  OptionReader read(operation, *options);
  // The chain stops at the first failure, so error() describes that one. For a save dialog
  // "multiple" and "directory" are not read at all, so even a wrong type there is no error.
  const bool ok = read.text("title", request.title) && read.filters("filters", request.filters) &&
                  read.text("defaultPath", request.default_path) &&
                  read.flag("canCreateDirectories", request.can_create_directories) &&
                  (request.save || (read.flag("multiple", request.multiple) &&
                                    read.flag("directory", request.directory)));
  if (!ok) return fail(read.error());
  return request;
}

Result<MessageRequest> read_message_request(const json& args, std::string_view product_name) {
  MessageRequest request;
  request.title = product_name;
  // find() is called only on an object. Other values take end() and are reported as a missing
  // message by the next test.
  const auto message = args.is_object() ? args.find("message") : args.end();
  if (!args.is_object() || message == args.end()) {
    return fail(invalid_args("message", "message", "command message missing required key message"));
  }
  // A null message is present and therefore fails here, as a wrong type.
  if (!message->is_string()) {
    return fail(invalid_args("message", "message", invalid_type(*message, "a string")));
  }
  request.message = message->get<std::string>();
  OptionReader read("message", args);
  std::optional<std::string> title, kind, buttons;
  if (!read.text("title", title) || !read.text("kind", kind) || !read.text("buttons", buttons)) {
    return fail(read.error());
  }
  if (title) request.title = *title;
  // An absent or unknown kind matches neither text and keeps the default, and so do the buttons
  // below. The match is case-sensitive.
  if (kind == "warning") request.kind = MessageKind::warning;
  if (kind == "error") request.kind = MessageKind::error;
  if (buttons == "OkCancel") request.buttons = MessageButtons::ok_cancel;
  if (buttons == "YesNo") request.buttons = MessageButtons::yes_no;
  if (buttons == "YesNoCancel") request.buttons = MessageButtons::yes_no_cancel;
  return request;
}

// Builds a glob that matches either letter case: "PNG" becomes "*.[pP][nN][gG]", and "7z" becomes
// "*.7[zZ]".
std::string extension_pattern(std::string_view extension) {
  std::string pattern = "*.";
  for (const char c : extension) {
    // ASCII letters only, whatever the locale: a byte of a UTF-8 sequence stays as it is.
    const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (lower >= 'a' && lower <= 'z') {
      pattern += '[';
      pattern += lower;
      pattern += char(lower - 'a' + 'A');
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      pattern += '[';  // a glob character stands for itself
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

// The first extension of the first filter, or an empty string, which with_default_extension takes
// as nothing to add.
std::string default_extension(const std::vector<FileFilter>& filters) {
  if (filters.empty() || filters.front().extensions.empty()) return "";
  return filters.front().extensions.front();
}

// Adds the extension only if the last part of the path has none: "/a/report" with "txt" becomes
// "/a/report.txt", while "/a/report.md" stays as it is.
std::string with_default_extension(std::string path, std::string_view extension) {
  if (extension.empty()) return path;
  const std::size_t slash = path.rfind('/');
  const std::string_view name =
      std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  // A leading dot names a hidden file, not an extension.
  if (name.find('.', 1) != std::string_view::npos || name.empty()) return path;
  // `name` is a view into `path` and must not be used from here on, since appending may move the
  // text.
  path += '.';
  path += extension;
  return path;
}

// Works on the text alone, without resolving symbolic links: "/a/./b/../c/" becomes "/a/c". A
// relative path that cancels out, such as "a/..", becomes empty.
std::string normalize_path(std::string_view path) {
  std::vector<std::string_view> kept;
  for (const std::string_view part : split_parts(path)) {
    if (part.empty() || part == ".") continue;
    // Only a real name can be cancelled. In "../../x" the second ".." finds another ".." before
    // it, so both are kept. At the start of an absolute path ".." is dropped, because the root has
    // no parent: "/../x" gives "/x".
    if (part == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
    } else if (part != ".." || !path.starts_with('/')) {
      kept.push_back(part);
    }
  }
  std::string out = path.starts_with('/') ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i) out += '/';
    out += kept[i];
  }
  return out;
}

// Splits the suggested path into a starting folder and a file name: "/home/a.txt" gives "/home"
// and "a.txt". An empty path sets neither.
SaveStart save_start(std::string_view default_path,
                     const std::function<bool(const std::string&)>& is_directory) {
  SaveStart start;
  const std::string path = normalize_path(default_path);
  if (path.empty()) return start;
  // Asked before splitting; otherwise the last part of an existing directory would be offered as a
  // file name.
  if (is_directory(path)) {
    start.folder = path;
    return start;
  }
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    start.name = path;
    return start;
  }
  start.name = path.substr(slash + 1);
  // For "/a.txt" the text before the slash is empty, so the root is named explicitly.
  start.folder = slash == 0 ? "/" : path.substr(0, slash);
  return start;
}

// Gives JSON text: null for no path, an array when several were allowed, even if only one was
// chosen, and otherwise a single string.
std::string dialog_answer(const FileDialogRequest& request, const std::vector<std::string>& paths) {
  if (paths.empty()) return "null";
  std::string out;
  if (request.multiple) {
    std::vector<std::string> texts;
    // File names can hold any bytes, but JSON text must be Unicode, so bad sequences are replaced
    // first.
    for (const std::string& path : paths) texts.push_back(utf8_lossy(path));
    append_json_string_array(out, texts);
  } else {
    append_json_string(out, utf8_lossy(paths.front()));
  }
  return out;
}

}  // namespace vellacor
