// Command bodies for the dispatch fuzzer: each answers at once and touches no file.
#include "base/json_text.h"
#include "evidence/data_url.h"
#include "evidence/rename.h"
#include "evidence/scan.h"
#include "workbook/generate_excel.h"

namespace vellacor {

// Echoes its arguments into one pair and one error, so input text reaches both lists of the
// result.
ScanResult scan_directory(std::string_view path, const SideTokens& tokens) {
  ScanResult result;
  result.pairs.push_back({std::string(path), tokens.left, tokens.right, tokens.extra});
  result.errors.push_back(tokens.left + tokens.right);
  return result;
}

// Both outcomes can be reached: no paths succeeds, while "a.png" with suffix "_x" fails with
// "a.png_x".
Status rename_files(const std::vector<std::string>& paths, std::string_view suffix) {
  if (paths.empty()) return ok_status();
  return fail(paths.front() + std::string(suffix));
}

// The path must be quoted and escaped here, because the fuzzer aborts on a successful reply that
// is not valid JSON.
Result<std::string> read_file_base64_json(std::string_view path) {
  std::string json;
  append_json_string(json, path);
  return json;
}

Status generate_excel(const ExportRequest& request) {
  if (request.pairs.empty()) return ok_status();
  return fail(request.pairs.back().key);
}

}  // namespace vellacor
