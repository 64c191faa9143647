// Wording of decoding errors for JSON values that the page sent. The texts are the program's
// own fixed English wording, which the page shows unchanged:
//   "invalid type: {unexpected}, expected {expected}"
// where {unexpected} names the value found: "null", "boolean `true`", "integer `5`",
// "floating point `1.5`", "string \"text\"", "sequence" or "map".
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vellacor {

// The {unexpected} description of a decoded value.
std::string describe_unexpected(const nlohmann::json& value);

// "invalid type: {unexpected}, expected {expected}".
std::string invalid_type(const nlohmann::json& value, std::string_view expected);

// "invalid args `{key}` for command `{command}`: {reason}", the text of an argument that a
// command could not decode.
std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason);

}  // namespace vellacor
