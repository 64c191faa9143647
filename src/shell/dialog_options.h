// The dialog service's requests, read from the page's arguments, and the platform-free rules
// that shape the dialogs: filter patterns, the default extension, where the save dialog starts.
//
//   plugin:dialog|open     {"options": {directory, multiple, filters, title, defaultPath,
//                                       canCreateDirectories}}
//   plugin:dialog|save     {"options": {filters, defaultPath, title, canCreateDirectories}}
//   plugin:dialog|message  {"message", "title", "kind", "buttons"}
// Every member but `message` may be absent; a member of the wrong kind rejects the call with
// "invalid args `{key}` for command `{operation}`: {reason}".
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace vellacor {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot, e.g. "png"
};

struct FileDialogRequest {
  bool save = false;       // the save dialog; otherwise an open dialog
  bool directory = false;  // open: pick folders instead of files
  bool multiple = false;   // open: several choices, answered as a list
  bool can_create_directories = true;
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  std::vector<FileFilter> filters;
};

enum class MessageKind { info, warning, error };
enum class MessageButtons { ok, ok_cancel, yes_no, yes_no_cancel };

struct MessageRequest {
  std::string title;  // the product name unless the page gives one
  std::string message;
  MessageKind kind = MessageKind::info;
  MessageButtons buttons = MessageButtons::ok;
};

// `operation` is "open" or "save".
Result<FileDialogRequest> read_file_dialog_request(std::string_view operation,
                                                   const nlohmann::json& args);

Result<MessageRequest> read_message_request(const nlohmann::json& args,
                                            std::string_view product_name);

// The glob for one extension, matching any letter case: "png" -> "*.[pP][nN][gG]".
std::string extension_pattern(std::string_view extension);

// The extension that a save name typed without one gets: the first extension of the first
// filter, or "" when there is none.
std::string default_extension(const std::vector<FileFilter>& filters);

// `path` with "." + `extension` added when its last part has no extension of its own.
std::string with_default_extension(std::string path, std::string_view extension);

// `path` with empty and "." parts dropped and each ".." taking the part before it away.
std::string normalize_path(std::string_view path);

struct SaveStart {
  std::optional<std::string> folder;  // the folder the dialog opens in
  std::optional<std::string> name;    // the proposed file name
};

// Where a save dialog given `default_path` starts. An existing folder is opened; otherwise the
// last part is the proposed name and the folder part, if any, the starting folder.
SaveStart save_start(std::string_view default_path,
                     const std::function<bool(const std::string&)>& is_directory);

// The answer for a dialog closed with `paths` chosen: null for none, one text, or a list when
// the request allowed several.
std::string dialog_answer(const FileDialogRequest& request, const std::vector<std::string>& paths);

}  // namespace vellacor
