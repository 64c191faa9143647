// Runs one job on a thread of its own with a stack of a chosen size, and waits for it. The
// program's start uses it to build its configuration with more stack than the main thread has.
#pragma once

#include <cstddef>
#include <functional>

#include "base/result.h"

namespace vellacor::os {

// Runs `job` on a new thread named `name` with a stack of `stack_size` bytes and returns when it
// has ended. Fails with the OS error text when the thread cannot be started.
Status run_on_thread(const char* name, std::size_t stack_size, const std::function<void()>& job);

}  // namespace vellacor::os
