// generate_excel: builds the one-sheet evidence workbook for `request` and saves it at
// `request.save_path`. Success, or the writer's error text unchanged. An export that fails
// leaves no file behind, and a file already at the save path is replaced only on success.
#pragma once

#include "base/result.h"
#include "workbook/export_request.h"

namespace vellacor {

Status generate_excel(const ExportRequest& request);

}  // namespace vellacor
