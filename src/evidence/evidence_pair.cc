/*
 * Converts EvidencePair values to and from JSON, reaching the three image members through tables
 * indexed by Side, so that the writer and both readers share one order. read_pairs_argument checks
 * the outer value, and evidence_pairs_from_json then picks the object or array reader for each
 * element. Both readers take their values through read_key and read_image. The first error returns
 * at once and the partly filled pair or list is dropped.
 */
#include "evidence/evidence_pair.h"

#include "base/json_decode.h"
#include "base/json_text.h"

namespace vellacor {
namespace {

using json = nlohmann::json;

// Writes its comma first, so a member must already stand in the object; evidence_pair_to_json
// writes the key before calling this.
void append_member(std::string& out, const char* name, const std::optional<std::string>& path) {
  out += ',';
  append_json_string(out, name);
  out += ':';
  // Only an unset path becomes null; an empty string is written as "".
  if (path) {
    append_json_string(out, *path);
  } else {
    out += "null";
  }
}

// An image slot takes null (no image) or a text.
Result<std::optional<std::string>> read_image(const json& value) {
  if (value.is_null()) return std::optional<std::string>();
  if (value.is_string()) return std::optional<std::string>(value.get<std::string>());
  return fail(invalid_type(value, "a string"));
}

// Unlike an image, the key may not be null, though it may be empty.
Result<std::string> read_key(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  return fail(invalid_type(value, "a string"));
}

// The pair's image members and their JSON names, in side order.
constexpr std::optional<std::string> EvidencePair::*kImages[] = {
    &EvidencePair::left_image, &EvidencePair::right_image, &EvidencePair::extra_image};
// Entry i names the member that kImages[i] points to. Both tables are indexed by the numeric value
// of Side, so a new or moved side must change Side, kSides and both tables together.
constexpr const char* kImageNames[] = {"left_image", "right_image", "extra_image"};

const char* image_member(Side side) { return kImageNames[static_cast<size_t>(side)]; }

// Matches the name byte for byte, so "LEFT_IMAGE" finds no slot. The pointer leads into `pair`
// itself and lasts only as long as it does.
std::optional<std::string>* image_slot(EvidencePair& pair, std::string_view name) {
  for (const Side side : kSides) {
    if (name == image_member(side)) return &image_of(pair, side);
  }
  return nullptr;
}

}  // namespace

std::optional<std::string>& image_of(EvidencePair& pair, Side side) {
  return pair.*kImages[static_cast<size_t>(side)];
}

const std::optional<std::string>& image_of(const EvidencePair& pair, Side side) {
  return pair.*kImages[static_cast<size_t>(side)];
}

void evidence_pair_to_json(const EvidencePair& pair, std::string& out) {
  out += "{\"key\":";
  append_json_string(out, pair.key);
  for (const Side side : kSides) append_member(out, image_member(side), image_of(pair, side));
  out += '}';
}

void evidence_pairs_to_json(const std::vector<EvidencePair>& pairs, std::string& out) {
  out += '[';
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i) out += ',';
    evidence_pair_to_json(pairs[i], out);
  }
  out += ']';
}

Result<EvidencePair> evidence_pair_from_object(const json& object) {
  EvidencePair pair;
  // An empty key is valid, so its presence needs a flag of its own.
  bool has_key = false;
  for (const auto& [name, value] : object.items()) {
    if (name == "key") {
      auto key = read_key(value);
      if (!key.ok()) return key;
      pair.key = std::move(key).value();
      has_key = true;
    } else if (auto* slot = image_slot(pair, name)) {
      auto image = read_image(value);
      if (!image.ok()) return image;
      *slot = std::move(image).value();
    }
  }
  // Checked after the loop, so a wrong type in an image is reported first: {"right_image":3} gives
  // the type error, not the missing key.
  if (!has_key) return fail("missing field `key`");
  return pair;
}

Result<EvidencePair> evidence_pair_from_array(const json& array) {
  const size_t length = array.size();
  EvidencePair pair;
  // The length is tested again at each position, so an element's type error comes before a short
  // length: [5] fails on the integer at position 0, while ["k"] passes there and fails at position
  // 1 with "invalid length 1".
  for (size_t position = 0; position < 4; ++position) {
    if (length == position) {
      return fail("invalid length " + std::to_string(length) +
                  ", expected struct EvidencePair with 4 elements");
    }
    const json& element = array[position];
    if (position == 0) {
      auto key = read_key(element);
      if (!key.ok()) return key;
      pair.key = std::move(key).value();
    } else {
      auto image = read_image(element);
      if (!image.ok()) return image;
      // Positions 1 to 3 map to kSides entries 0 to 2, since position 0 is the key.
      image_of(pair, kSides[position - 1]) = std::move(image).value();
    }
  }
  // Elements past the fourth are counted but not read, and a type error among the first four is
  // reported before this one.
  if (length > 4) {
    return fail("invalid length " + std::to_string(length) + ", expected fewer elements in array");
  }
  return pair;
}

// Expects an array, which read_pairs_argument checks beforehand; nlohmann would iterate the values
// of an object as well.
Result<std::vector<EvidencePair>> evidence_pairs_from_json(const json& array) {
  std::vector<EvidencePair> pairs;
  pairs.reserve(array.size());
  for (const json& element : array) {
    Result<EvidencePair> pair =
        element.is_object() ? evidence_pair_from_object(element)
        : element.is_array()
            ? evidence_pair_from_array(element)
            : Result<EvidencePair>(fail(invalid_type(element, kEvidencePairExpecting)));
    if (!pair.ok()) return pair;
    pairs.push_back(std::move(pair).value());
  }
  return pairs;
}

Result<std::vector<EvidencePair>> read_pairs_argument(const json& value) {
  if (!value.is_array()) return fail(invalid_type(value, "a sequence"));
  return evidence_pairs_from_json(value);
}

}  // namespace vellacor
