/*
 * Formats the current time in the local zone; tzset comes first because localtime_r need not read
 * the zone setting itself.
 */
#include <ctime>

#include "os/local_date.h"

namespace vellacor::os {

std::string local_date_text() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::tzset();
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d", &local);
  return text;
}

}  // namespace vellacor::os
