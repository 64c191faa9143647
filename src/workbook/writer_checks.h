// The limits that the workbook writer enforces on what goes into the sheet, with the writer's
// own texts, which reach the user unchanged:
// - worksheet_name: the name rule. A name that is blank after trimming Unicode white space
//   becomes "Evidence"; otherwise the name is used exactly as given (untrimmed) and checked, in
//   this order, for more than 31 characters, for one of [ ] : * ? / \, and for an apostrophe at
//   either end.
// - check_cell_text: a cell text of more than 32,767 characters.
// - check_row: a row (counted from 0) below the sheet's last row, 1,048,575.
// Characters are Unicode code points, so a Japanese character counts as one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace vellacor {

inline constexpr const char* kDefaultSheetName = "Evidence";
inline constexpr const char* kTextTooLongText =
    "String exceeds Excel's limit of 32,767 characters.";
inline constexpr const char* kRowLimitText =
    "Row or column exceeds Excel's allowed limits (1,048,576 x 16,384).";
inline constexpr uint32_t kLastSheetRow = 1048575;
inline constexpr uint32_t kLastSheetColumn = 16383;

Result<std::string> worksheet_name(std::string_view sheet_name);
Status check_cell_text(std::string_view text);
Status check_row(uint64_t row);

}  // namespace vellacor
