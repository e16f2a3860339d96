#ifndef PLATFORM_DRAG_PASTEBOARD_H_
#define PLATFORM_DRAG_PASTEBOARD_H_

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dragging.h"
#include "platform/geometry.h"

namespace platform {

class View;

// Pasteboard types of what a drag carries (NSPasteboardType...). Other types are MIME types
// of file contents (PasteboardTypeForMimeType).
inline constexpr char kPasteboardTypeString[] = "public.utf8-plain-text";
inline constexpr char kPasteboardTypeHTML[] = "public.html";
inline constexpr char kPasteboardTypeURL[] = "public.url";
inline constexpr char kPasteboardTypeFileURL[] = "public.file-url";

// The pasteboard type of data of `mime_type` (UTTypeCreatePreferredIdentifierForTag): here
// the MIME type itself; empty for an empty one.
std::string PasteboardTypeForMimeType(const std::string& mime_type);

class DragPasteboard;

// Produces the data of types it declared, when a destination first asks for them
// (pasteboard:provideDataForType:).
class PasteboardOwner {
 public:
  virtual void ProvideDataForType(DragPasteboard& pasteboard, const std::string& type) = 0;

 protected:
  virtual ~PasteboardOwner() = default;
};

// The pasteboard of one drag (the NSPasteboardNameDrag stand-in): the types it offers, in
// order, each with data set at once or produced by its owner on the first request. Main
// thread.
class DragPasteboard {
 public:
  // Offers `types` instead of what it offered; their data comes from `owner` (borrowed; may
  // be null) unless set.
  void DeclareTypes(const std::vector<std::string>& types, PasteboardOwner* owner);
  // Offers `types` besides those it offers.
  void AddTypes(const std::vector<std::string>& types, PasteboardOwner* owner);
  const std::vector<std::string>& Types() const { return types_; }

  // The data of `type` (bytes; UTF-8 for text and URLs), which it offers from now on.
  void SetData(const std::string& data, const std::string& type);
  // A list of texts as the data of `type` (a property list, such as file paths).
  void SetPropertyList(const std::vector<std::string>& list, const std::string& type);

  // The data of `type`, produced by its owner first when none is set; none when the type is
  // not offered or nothing was produced.
  std::optional<std::string> DataForType(const std::string& type);
  std::optional<std::vector<std::string>> PropertyListForType(const std::string& type);

 private:
  struct Entry {
    PasteboardOwner* owner = nullptr;
    std::optional<std::string> data;
    std::optional<std::vector<std::string>> property_list;
  };

  void Offer(const std::string& type, PasteboardOwner* owner);
  // Asks the owner of `type` for its data, once.
  Entry* Produce(const std::string& type);

  std::vector<std::string> types_;
  std::map<std::string, Entry> entries_;
};

// What starts a drag and hears how it ended (NSDraggingSource).
class DraggingSource {
 public:
  // kDragOperation... bits the drag allows.
  virtual unsigned SourceOperationMask() = 0;
  // The drag ended at `screen_point` with `operation` (kDragOperationNone: nothing took it).
  virtual void DraggedImageEndedAt(const Point& screen_point, unsigned operation) = 0;

 protected:
  virtual ~DraggingSource() = default;
};

// Drags the application starts (NSWindow's dragImage:at:...). Main thread.
class DraggingSession {
 public:
  // A drag as a destination sees it: where it started (window content coordinates), the
  // MIME types it offers, their data and the operations it allows.
  struct Offer {
    Point location_in_window;
    std::vector<std::string> mime_types;
    std::function<std::string(const std::string& mime_type)> data;
    unsigned allowed_operations = kDragOperationNone;
  };
  // What the destination did.
  struct Outcome {
    unsigned operation = kDragOperationNone;
    Point screen_point;
  };
  // For tests: the destination of every later drag, in place of the window system's; an
  // empty function puts the window system's back.
  using ModalHandler = std::function<Outcome(const Offer& offer)>;
  static void SetModalHandlerForTesting(ModalHandler handler);

  // Drags what `pasteboard` offers (as text, HTML, a URL list and data of MIME types) from
  // `at` in `view` until a destination takes it or it is given up, then tells `source`.
  // Nothing happens for a view without a window.
  static void Run(View& view, const Point& at, std::shared_ptr<DragPasteboard> pasteboard,
                  DraggingSource& source);
};

}  // namespace platform

#endif  // PLATFORM_DRAG_PASTEBOARD_H_
