// save_workbook: writes the package of `sheet` to `save_path`. The package goes into a new
// temporary file in the same folder, which replaces `save_path` only once it is complete and
// synced; on any failure the temporary file is removed and `save_path` is left as it was. The
// XML parts are deflated, the images stored as they are (they are compressed already).
//
// write_workbook_package writes the same package into any ZipWriter.
#pragma once

#include <string>

#include "base/result.h"
#include "workbook/evidence_sheet.h"
#include "workbook/zip_writer.h"

namespace vellacor {

Status write_workbook_package(const EvidenceSheet& sheet, ZipWriter& zip);

Status save_workbook(const EvidenceSheet& sheet, const std::string& save_path);

}  // namespace vellacor
