#include "shared/vek_configuration_prefix_matcher.h"

#include <deque>

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

UrlPrefixMatcher::UrlPrefixMatcher() = default;

UrlPrefixMatcher::UrlPrefixMatcher(const std::vector<std::string>& parts)
    : empty_(parts.empty()) {
  for (const std::string& part : parts) {
    for (char c : part) {
      uint8_t& lower = classes_[static_cast<uint8_t>(Lower(c))];
      if (!lower)
        lower = static_cast<uint8_t>(class_count_++);
    }
  }
  for (int c = 'A'; c <= 'Z'; ++c)
    classes_[c] = classes_[c - 'A' + 'a'];

  transitions_.assign(class_count_, 0);
  accepting_.assign(1, 0);
  for (const std::string& part : parts)
    AddPart(part);
  matches_everything_ = accepting_[0];
  Link();
}

// Extends the trie by |part|; an edge that is still 0 leads nowhere yet.
void UrlPrefixMatcher::AddPart(const std::string& part) {
  State state = 0;
  for (char c : part) {
    const size_t edge = state * class_count_ + ClassOf(c);
    if (!transitions_[edge]) {
      transitions_[edge] = static_cast<State>(accepting_.size());
      accepting_.push_back(0);
      transitions_.resize(transitions_.size() + class_count_, 0);
    }
    state = transitions_[edge];
  }
  accepting_[state] = 1;
}

// Turns the trie into a complete automaton: a missing edge goes where the
// longest proper suffix that is also a trie path goes, and a state accepts
// when any of its suffixes is a whole part.
void UrlPrefixMatcher::Link() {
  std::vector<State> fallback(accepting_.size(), 0);
  std::deque<State> queue;
  for (size_t c = 0; c < class_count_; ++c) {
    if (State child = transitions_[c])
      queue.push_back(child);
  }
  while (!queue.empty()) {
    const State state = queue.front();
    queue.pop_front();
    accepting_[state] |= accepting_[fallback[state]];
    for (size_t c = 0; c < class_count_; ++c) {
      State& next = transitions_[state * class_count_ + c];
      const State through_fallback = transitions_[fallback[state] * class_count_ + c];
      if (next) {
        fallback[next] = through_fallback;
        queue.push_back(next);
      } else {
        next = through_fallback;
      }
    }
  }
}

bool UrlPrefixMatcher::Matches(const std::string& text) const {
  if (matches_everything_)
    return true;
  if (empty_)
    return false;
  State state = 0;
  for (char c : text) {
    state = transitions_[state * class_count_ + ClassOf(c)];
    if (accepting_[state])
      return true;
  }
  return false;
}
