#include "evidence/scan_result.h"

#include "base/json_text.h"

namespace vellacor {

namespace {

// The length of the JSON text when nothing needs an escape, so that a reply of many megabytes
// is allocated once rather than grown through copies.
size_t unescaped_length(const ScanResult& result) {
  constexpr size_t kPairMembers =
      sizeof R"({"key":"","left_image":,"right_image":,"extra_image":},)";
  size_t length = 32;
  for (const EvidencePair& pair : result.pairs) {
    length += kPairMembers + pair.key.size();
    for (const Side side : kSides) {
      const std::optional<std::string>& image = image_of(pair, side);
      length += image ? image->size() + 2 : 4;
    }
  }
  for (const std::string& error : result.errors) length += error.size() + 3;
  return length;
}

}  // namespace

void scan_result_to_json(const ScanResult& result, std::string& out) {
  out.reserve(out.size() + unescaped_length(result));
  out += "{\"pairs\":";
  evidence_pairs_to_json(result.pairs, out);
  out += ",\"errors\":";
  append_json_string_array(out, result.errors);
  out += '}';
}

}  // namespace vellacor
