// The page's files, compressed and built into the program by the build's asset packer.
#pragma once

#include <span>

#include "shell/assets.h"

namespace vellacor {

std::span<const EmbeddedAsset> built_in_assets();

}  // namespace vellacor
