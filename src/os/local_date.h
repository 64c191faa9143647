// local_date_text: today's date in the machine's local time zone as "%Y/%m/%d", for example
// "2025/03/07".
#pragma once

#include <string>

namespace vellacor::os {

std::string local_date_text();

}  // namespace vellacor::os
