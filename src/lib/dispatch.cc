#include "lib/dispatch.h"

#include "evidence/data_url.h"
#include "evidence/rename.h"
#include "evidence/scan.h"
#include "lib/argument_reader.h"
#include "workbook/generate_excel.h"

namespace vellacor {
namespace {

BridgeReply null_or_error(const Status& status) {
  return status.ok() ? BridgeReply::success("null") : BridgeReply::failure(status.error());
}

BridgeReply run_scan_directory(ArgumentReader& args) {
  std::string path;
  SideTokens tokens;
  if (!(args.text("path", path) && args.text("leftToken", tokens.left) &&
        args.text("rightToken", tokens.right) && args.text("extraToken", tokens.extra))) {
    return BridgeReply::failure(args.error());
  }
  std::string out;
  scan_result_to_json(scan_directory(path, tokens), out);
  return BridgeReply::success(std::move(out));
}

BridgeReply run_rename_files(ArgumentReader& args) {
  std::vector<std::string> file_paths;
  std::string suffix;
  if (!(args.texts("filePaths", file_paths) && args.text("suffix", suffix))) {
    return BridgeReply::failure(args.error());
  }
  return null_or_error(rename_files(file_paths, suffix));
}

BridgeReply run_read_file_base64(ArgumentReader& args) {
  std::string path;
  if (!args.text("path", path)) return BridgeReply::failure(args.error());
  auto url = read_file_base64_json(path);
  if (!url.ok()) return BridgeReply::failure(url.error());
  return BridgeReply::success(std::move(url).value());
}

BridgeReply run_generate_excel(ArgumentReader& args) {
  ExportRequest r;
  if (!(args.text("savePath", r.save_path) && args.pairs("pairs", r.pairs) &&
        args.text("leftHeader", r.left_header) && args.text("rightHeader", r.right_header) &&
        args.text("extraHeader", r.extra_header) && args.text("leftColor", r.left_color) &&
        args.text("rightColor", r.right_color) && args.text("extraColor", r.extra_color) &&
        args.text("subjectColor", r.subject_color) && args.text("sheetName", r.sheet_name) &&
        args.text("subject", r.subject) && args.flag("skipImages", r.skip_images))) {
    return BridgeReply::failure(args.error());
  }
  return null_or_error(generate_excel(r));
}

struct Command {
  const char* name;
  BridgeReply (*run)(ArgumentReader&);
};

constexpr Command kCommands[] = {
    {"scan_directory", run_scan_directory},
    {"rename_files", run_rename_files},
    {"read_file_base64", run_read_file_base64},
    {"generate_excel", run_generate_excel},
};

}  // namespace

std::optional<BridgeReply> dispatch_command(const BridgeMessage& message) {
  for (const Command& command : kCommands) {
    if (message.name == command.name) {
      ArgumentReader args(message);
      return command.run(args);
    }
  }
  return std::nullopt;
}

}  // namespace vellacor
