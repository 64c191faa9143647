// ExportRequest: the twelve decoded arguments of generate_excel, in decoding order. The
// workbook writer takes them unchanged and unchecked.
#pragma once

#include <string>
#include <vector>

#include "evidence/evidence_pair.h"

namespace vellacor {

struct ExportRequest {
  std::string save_path;
  std::vector<EvidencePair> pairs;
  std::string left_header;
  std::string right_header;
  std::string extra_header;
  std::string left_color;
  std::string right_color;
  std::string extra_color;
  std::string subject_color;
  std::string sheet_name;
  std::string subject;
  bool skip_images = false;
};

}  // namespace vellacor
