// ScanResult: the reply of scan_directory. `pairs` is sorted by key in ascending byte order;
// `errors` holds the findings (duplicates in walk order, then missing partners in key order).
// Its JSON form is one compact object, {"pairs":[...],"errors":[...]}, both always present.
#pragma once

#include <string>
#include <vector>

#include "evidence/evidence_pair.h"

namespace vellacor {

struct ScanResult {
  std::vector<EvidencePair> pairs;
  std::vector<std::string> errors;
};

// Appends the JSON form of `result` to `out`.
void scan_result_to_json(const ScanResult& result, std::string& out);

}  // namespace vellacor
