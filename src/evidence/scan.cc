#include "evidence/scan.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "base/utf8.h"
#include "os/dir_walker.h"
#include "os/path_parts.h"

namespace vellacor {
namespace {

struct SideToken {
  std::string_view token;
  Side side;
};

// Tokens in the order they are tried: longest UTF-8 text first, equal lengths in side order,
// so that "_aa" wins over "a" for a stem that ends in both.
std::array<SideToken, 3> token_table(const SideTokens& tokens) {
  std::array<SideToken, 3> table = {
      {{tokens.left, Side::left}, {tokens.right, Side::right}, {tokens.extra, Side::extra}}};
  std::stable_sort(table.begin(), table.end(), [](const SideToken& a, const SideToken& b) {
    return a.token.size() > b.token.size();
  });
  return table;
}

bool is_image_extension(std::string_view extension) {
  return os::extension_is(extension, "png") || os::extension_is(extension, "jpg") ||
         os::extension_is(extension, "jpeg") || os::extension_is(extension, "bmp");
}

// The stem of a walked entry that may be an image, or nullopt when its name rules it out.
// Only the name is looked at, so the costlier file test runs for candidates alone.
std::optional<std::string_view> image_stem(std::string_view name) {
  const os::NameParts parts = os::split_file_name(name);
  if (!parts.extension || !is_image_extension(*parts.extension)) return std::nullopt;
  if (!is_valid_utf8(parts.stem)) return std::nullopt;
  return parts.stem;
}

const char* duplicate_finding(Side side) {
  switch (side) {
    case Side::left:
      return " の左画像が複数存在します";
    case Side::right:
      return " の右画像が複数存在します";
    case Side::extra:
      break;
  }
  return " の補足画像が複数存在します";
}

// Pairs by key, in the order their keys were first met, with the duplicate findings in walk
// order.
class Grouping {
 public:
  explicit Grouping(const SideTokens& tokens) : table_(token_table(tokens)) {}

  void add(std::string_view stem, std::string_view folder_text, std::string_view name) {
    for (const SideToken& entry : table_) {
      if (!stem.ends_with(entry.token)) continue;
      const std::string_view key = stem.substr(0, stem.size() - entry.token.size());
      std::optional<std::string>& image = image_of(pair_for(key), entry.side);
      if (image) {
        errors_.push_back(std::string(key) + duplicate_finding(entry.side));
      } else {
        image.emplace();
        image->reserve(folder_text.size() + name.size());
        *image += folder_text;
        *image += name;
      }
      return;
    }
  }

  // The pairs sorted by the bytes of their keys, then the missing-partner findings.
  ScanResult finish() && {
    std::sort(pairs_.begin(), pairs_.end(),
              [](const EvidencePair& a, const EvidencePair& b) { return a.key < b.key; });
    for (const EvidencePair& pair : pairs_) {
      if (pair.left_image && !pair.right_image) {
        errors_.push_back(pair.key + " の右画像が見つかりません");
      }
      if (pair.right_image && !pair.left_image) {
        errors_.push_back(pair.key + " の左画像が見つかりません");
      }
    }
    return {std::move(pairs_), std::move(errors_)};
  }

 private:
  EvidencePair& pair_for(std::string_view key) {
    if (const auto found = index_.find(key); found != index_.end()) return pairs_[found->second];
    index_.emplace(std::string(key), pairs_.size());
    pairs_.push_back({std::string(key), {}, {}, {}});
    return pairs_.back();
  }

  // Looks keys up by view, so that a key already present costs no allocation.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;  // key -> pairs_ slot

  std::array<SideToken, 3> table_;
  std::vector<EvidencePair> pairs_;
  std::vector<std::string> errors_;
};

// The text of an entry's folder part (its path up to and including the last "/"), with each
// ill-formed UTF-8 sequence replaced by U+FFFD. An image's own name is valid UTF-8 and "/"
// ends any ill-formed sequence, so the image's path text is this followed by its name. The
// entries of one folder come together, so the last conversion is kept.
class FolderText {
 public:
  std::string_view of(const os::WalkItem& item) {
    const std::string_view folder = item.path.substr(0, item.path.size() - item.name.size());
    if (folder != bytes_) {
      bytes_.assign(folder);
      text_ = utf8_lossy(folder);
    }
    return text_;
  }

 private:
  std::string bytes_;
  std::string text_;
};

}  // namespace

ScanResult scan_directory(std::string_view path, const SideTokens& tokens) {
  Grouping grouping(tokens);
  FolderText folder_text;
  os::walk_directory(path, [&](const os::WalkItem& item) {
    if (item.is_error) return;
    const std::optional<std::string_view> stem = image_stem(item.name);
    if (!stem || !os::walked_entry_is_file(item)) return;
    grouping.add(*stem, folder_text.of(item), item.name);
  });
  return std::move(grouping).finish();
}

}  // namespace vellacor
