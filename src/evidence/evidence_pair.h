// EvidencePair: one item of evidence, its key and up to three image paths (left = before,
// right = after, extra = supplementary), and its JSON forms.
//
// Writing is compact and always gives all four members, in the order key, left_image,
// right_image, extra_image, a missing image as null.
//
// Reading works on a decoded JSON value. An object form is examined member by member in the
// byte order of the names (nlohmann's objects keep that order, and the last of a repeated name
// wins); unknown members such as the page's `id` are passed over. An array form holds exactly
// the four fields in order. The first failure gives its error in the program's own fixed
// English wording (json_decode.h), which the page shows unchanged, and nothing partial is
// returned.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace vellacor {

struct EvidencePair {
  std::string key;
  std::optional<std::string> left_image;
  std::optional<std::string> right_image;
  std::optional<std::string> extra_image;

  bool operator==(const EvidencePair&) const = default;
};

// The sides of a pair, in the order of its members and of the sheet's image columns.
enum class Side { left, right, extra };
inline constexpr Side kSides[] = {Side::left, Side::right, Side::extra};

// The pair's image of `side`.
std::optional<std::string>& image_of(EvidencePair& pair, Side side);
const std::optional<std::string>& image_of(const EvidencePair& pair, Side side);

// Description of the record in an element type error.
inline constexpr const char* kEvidencePairExpecting = "struct EvidencePair";

// Appends the object form of `pair` to `out`.
void evidence_pair_to_json(const EvidencePair& pair, std::string& out);

// Appends a JSON array of `pairs`, in list order.
void evidence_pairs_to_json(const std::vector<EvidencePair>& pairs, std::string& out);

// Reads one pair from a JSON object.
Result<EvidencePair> evidence_pair_from_object(const nlohmann::json& object);

// Reads one pair from a JSON array of four elements.
Result<EvidencePair> evidence_pair_from_array(const nlohmann::json& array);

// Reads the elements of a JSON array, each in object or array form, in order.
Result<std::vector<EvidencePair>> evidence_pairs_from_json(const nlohmann::json& array);

// Reads the `pairs` argument: it must be an array, whose elements go to
// evidence_pairs_from_json.
Result<std::vector<EvidencePair>> read_pairs_argument(const nlohmann::json& value);

}  // namespace vellacor
