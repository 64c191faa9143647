// The parts of a path that the commands look at: the folder and the file name (the last
// component, after the last "/"), and the name's split at the last dot into stem and extension. A
// name without a dot, or whose only dot is its first character (".png"), is all stem and has no
// extension; a name that ends in a dot has an empty extension; ".." is all stem.
#pragma once

#include <optional>
#include <string_view>

namespace vellacor::os {

std::string_view file_name_of(std::string_view path);

// What precedes the file name, without the "/" between them: "/" for a name in the root
// folder, and "." for a path without a "/".
std::string_view folder_of(std::string_view path);

struct NameParts {
  std::string_view stem;
  std::optional<std::string_view> extension;
};

NameParts split_file_name(std::string_view name);

// Whether `extension`, mapped to lower case by the full Unicode mapping, equals `lower`, which
// must be lower-case ASCII. Only two non-ASCII characters lower-case to anything with ASCII in
// it: U+212A KELVIN SIGN to "k" and U+0130 to "i" followed by U+0307. So an extension holding
// a non-ASCII character never equals an ASCII name without a "k", and for those names a
// byte-wise ASCII comparison without regard to case gives the Unicode answer.
bool extension_is(std::string_view extension, std::string_view lower);

}  // namespace vellacor::os
