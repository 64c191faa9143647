#include "evidence/scan_result.h"

#include "base/json_text.h"

namespace vellacor {

void scan_result_to_json(const ScanResult& result, std::string& out) {
  out += "{\"pairs\":";
  evidence_pairs_to_json(result.pairs, out);
  out += ",\"errors\":";
  append_json_string_array(out, result.errors);
  out += '}';
}

}  // namespace vellacor
