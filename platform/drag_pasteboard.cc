/*
 * Keeps the offered types in order in types_ and their contents by type in entries_; Offer adds to
 * both together, so they name the same types. Reads go through Produce, which turns to an owner
 * only while a type has no content.
 */
#include "platform/drag_pasteboard.h"

#include <utility>

namespace platform {

std::string PasteboardTypeForMimeType(const std::string& mime_type) {
  return mime_type;
}

void DragPasteboard::DeclareTypes(const std::vector<std::string>& types,
                                  PasteboardOwner* owner) {
  types_.clear();
  entries_.clear();
  AddTypes(types, owner);
}

void DragPasteboard::AddTypes(const std::vector<std::string>& types, PasteboardOwner* owner) {
  for (const std::string& type : types)
    Offer(type, owner);
}

void DragPasteboard::SetData(const std::string& data, const std::string& type) {
  // The null owner leaves an earlier owner in place, but Produce does not ask it once data is set.
  Offer(type, nullptr);
  entries_[type].data = data;
}

void DragPasteboard::SetPropertyList(const std::vector<std::string>& list,
                                     const std::string& type) {
  Offer(type, nullptr);
  entries_[type].property_list = list;
}

std::optional<std::string> DragPasteboard::DataForType(const std::string& type) {
  const Entry* entry = Produce(type);
  return entry ? entry->data : std::nullopt;
}

std::optional<std::vector<std::string>> DragPasteboard::PropertyListForType(
    const std::string& type) {
  const Entry* entry = Produce(type);
  return entry ? entry->property_list : std::nullopt;
}

void DragPasteboard::Offer(const std::string& type, PasteboardOwner* owner) {
  // A type offered again keeps its place and any data already set; only a non-null owner replaces
  // the old one.
  auto [entry, added] = entries_.try_emplace(type);
  if (added)
    types_.push_back(type);
  if (owner)
    entry->second.owner = owner;
}

DragPasteboard::Entry* DragPasteboard::Produce(const std::string& type) {
  const auto found = entries_.find(type);
  if (found == entries_.end())
    return nullptr;
  if (!found->second.data && !found->second.property_list) {
    // The owner is cleared before the call, so a request for the same type from inside
    // ProvideDataForType does not call it again, nor does a later one if it supplied nothing.
    if (PasteboardOwner* owner = std::exchange(found->second.owner, nullptr))
      owner->ProvideDataForType(*this, type);
  }
  // The owner may have declared other types meanwhile.
  const auto produced = entries_.find(type);
  return produced == entries_.end() ? nullptr : &produced->second;
}

}  // namespace platform
