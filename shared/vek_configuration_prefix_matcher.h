#ifndef SHARED_VEK_CONFIGURATION_PREFIX_MATCHER_H_
#define SHARED_VEK_CONFIGURATION_PREFIX_MATCHER_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Finds whether a text contains one of a fixed list of parts, ignoring ASCII
// case, in one pass over the text whatever the number of parts (an automaton
// over the parts, built once per list).
class UrlPrefixMatcher {
 public:
  // Matches nothing.
  UrlPrefixMatcher();
  explicit UrlPrefixMatcher(const std::vector<std::string>& parts);

  // True when the list had no parts.
  bool empty() const { return empty_; }

  // Whether |text| contains one of the parts; an empty part is in every text.
  bool Matches(const std::string& text) const;

 private:
  using State = uint32_t;

  void AddPart(const std::string& part);
  void Link();
  uint8_t ClassOf(char c) const { return classes_[static_cast<uint8_t>(c)]; }

  bool empty_ = true;
  bool matches_everything_ = false;
  // Bytes that occur in no part share class 0; letters share their case's.
  std::array<uint8_t, 256> classes_{};
  size_t class_count_ = 1;
  // transitions_[state * class_count_ + class]: the next state; 0 is the start.
  std::vector<State> transitions_;
  std::vector<uint8_t> accepting_;
};

#endif  // SHARED_VEK_CONFIGURATION_PREFIX_MATCHER_H_
