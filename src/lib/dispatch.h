// dispatch_command: the native side's one entry for the page's four commands,
// scan_directory, rename_files, read_file_base64 and generate_excel.
//
// The name must match byte for byte. Arguments are decoded in a fixed order; the first key
// that is missing or ill-typed rejects the call with
//   "invalid args `{key}` for command `{command}`: {reason}"
// and no body runs. Otherwise the body runs to its end and its outcome becomes the one reply.
// The dispatcher keeps nothing between calls.
#pragma once

#include <optional>

#include "shell/bridge_call.h"

namespace vellacor {

// The reply for a handled message, or nullopt when the name is none of the four commands.
std::optional<BridgeReply> dispatch_command(const BridgeMessage& message);

}  // namespace vellacor
