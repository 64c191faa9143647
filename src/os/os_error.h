// The display form of an operating-system error, as the user sees it behind the page's prefix:
// the system's message for the code in the user's language, trailing blanks and line breaks
// removed, then " (os error {code})". Example: "No such file or directory (os error 2)".
// The language follows the process locale, so programs call setlocale(LC_ALL, "") at start.
//
// On Windows the message comes from FormatMessageW, with its two fallback texts; that backend
// is not built here.
#pragma once

#include <string>

namespace vellacor::os {

// The display form for `code` (an errno value on POSIX).
std::string error_text(int code);

// The display form for the calling thread's current errno.
std::string last_error_text();

// The text of the error that carries no system code: a path holding a NUL character, which
// no system call can take.
inline constexpr const char* kPathHoldsNul = "file name contained an unexpected NUL byte";

inline bool holds_nul(const std::string& path) { return path.find('\0') != std::string::npos; }

}  // namespace vellacor::os
