// The drag and drop of the off-screen view: the page's drags run as platform drags, and
// platform drags over the view reach the page.
#include "browser/browser_opengl_view.h"

#include <filesystem>

#include "browser/bytes_write_handler.h"
#include "browser/osr_event_translator.h"
#include "browser/promised_file.h"
#include "common/geometry_util.h"
#include "include/cef_parser.h"
#include "platform/event.h"
#include "platform/window.h"

namespace client {

namespace {

// Offered with every drag of the page's, so a drag always has a type.
constexpr char kDummyType[] = "org.CEF.drag-dummy-type";
constexpr char kURLNameType[] = "public.url-name";

// The text after the file name's last ".", or the whole name.
std::string ExtensionOf(const std::string& file_name) {
  // "archive.tar.gz" gives "gz", a name ending in a dot gives an empty string, and "README" gives
  // "README" itself.
  const size_t dot = file_name.rfind('.');
  return dot == std::string::npos ? file_name : file_name.substr(dot + 1);
}

}  // namespace

bool BrowserOpenGLView::StartDragging(CefRefPtr<CefDragData> drag_data,
                                      cef_drag_operations_mask_t allowed_ops,
                                      const platform::Point& point) {
  // Clears what an earlier drag left. fileUTI_ matters most, as FillPasteboard sets it only for a
  // file whose type it can name and would otherwise keep the old one.
  ResetDragDrop();
  current_allowed_ops_ = allowed_ops;
  current_drag_data_ = drag_data;
  // Reads current_drag_data_ without a null check, so the data must be stored before this call.
  FillPasteboard();
  // The view is passed both as the place the drag starts from and as its source.
  // SourceOperationMask and ProvideDataForType answer from the members set above, so these must be
  // complete by now.
  platform::DraggingSession::Run(*this, point, pasteboard_, *this);
  return true;
}

void BrowserOpenGLView::SetCurrentDragOp(cef_drag_operations_mask_t op) {
  current_drag_op_ = op;
}

unsigned BrowserOpenGLView::SourceOperationMask() {
  return static_cast<unsigned>(current_allowed_ops_);
}

// Puts only type names on the pasteboard, with this view as their owner; the data itself is
// produced in ProvideDataForType. A type added here needs a matching branch there.
void BrowserOpenGLView::FillPasteboard() {
  pasteboard_ = std::make_shared<platform::DragPasteboard>();
  pasteboard_->DeclareTypes({kDummyType}, this);
  if (current_drag_data_->IsLink())
    pasteboard_->AddTypes({platform::kPasteboardTypeURL, kURLNameType}, this);
  // With a null writer GetFileContents writes nothing and returns the size in bytes, so 0 means
  // the drag carries no file.
  if (current_drag_data_->GetFileContents(nullptr) != 0) {
    const std::string extension = ExtensionOf(current_drag_data_->GetFileName());
    const std::string mime_type = CefGetMimeType(extension);
    // "photo.png" gives "png", then "image/png", then the pasteboard's type for that. An extension
    // without a known MIME type adds no file type and leaves fileUTI_ empty.
    if (!mime_type.empty()) {
      fileUTI_ = platform::PasteboardTypeForMimeType(mime_type);
      pasteboard_->AddTypes({fileUTI_}, this);
    }
  }
  if (!current_drag_data_->GetFragmentText().empty())
    pasteboard_->AddTypes({platform::kPasteboardTypeString}, this);
}

void BrowserOpenGLView::ProvideDataForType(platform::DragPasteboard& pasteboard,
                                           const std::string& type) {
  // The data is gone after ResetDragDrop; a request that comes later leaves the pasteboard as it
  // is.
  if (!current_drag_data_)
    return;
  if (type == platform::kPasteboardTypeURL) {
    pasteboard.SetData(current_drag_data_->GetLinkURL(), type);
  } else if (type == kURLNameType) {
    // The check for empty keeps a drag without a file type from matching an empty `type`.
    pasteboard.SetData(current_drag_data_->GetLinkTitle(), type);
  } else if (!fileUTI_.empty() && type == fileUTI_) {
    // Takes two calls on the drag data: the first gives the size the handler is made with, the
    // second writes the bytes into it.
    CefRefPtr<BytesWriteHandler> handler =
        new BytesWriteHandler(current_drag_data_->GetFileContents(nullptr));
    current_drag_data_->GetFileContents(CefStreamWriter::CreateForHandler(handler));
    pasteboard.SetData(handler->GetData(), type);
  } else if (type == platform::kPasteboardTypeString) {
    pasteboard.SetData(current_drag_data_->GetFragmentText(), type);
  } else if (type == kDummyType) {
    pasteboard.SetData("", type);
  }
}

std::optional<std::string> BrowserOpenGLView::NamesOfPromisedFilesDroppedAtDestination(
    const std::string& folder) {
  if (!current_drag_data_)
    return std::nullopt;
  return WriteDroppedFile(current_drag_data_, folder);
}

void BrowserOpenGLView::DraggedImageEndedAt(const platform::Point& screen_point,
                                            unsigned operation) {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (!browser)
    return;
  const platform::Window* window = GetWindow();
  // The window converts rectangles, so the point travels as one of zero size and only its origin
  // is used. Without a window the screen point is taken as it is.
  const platform::Point in_window =
      window ? window->ConvertRectFromScreen({screen_point.x, screen_point.y, 0, 0}).Origin()
             : screen_point;
  const platform::Point in_view = FlipWindowPointToView(in_window);
  // Move and copy together are reported as a copy. The comparison is exact, so a mask with any
  // further bit goes on unchanged.
  if (operation == (platform::kDragOperationMove | platform::kDragOperationCopy))
    operation = platform::kDragOperationCopy;
  browser->GetHost()->DragSourceEndedAt(int(in_view.x), int(in_view.y),
                                        static_cast<cef_drag_operations_mask_t>(operation));
  browser->GetHost()->DragSourceSystemDragEnded();
  // Comes last, and must not be left out: DraggingEntered takes remaining drag data as the sign
  // that the page's own drag is over the view.
  ResetDragDrop();
}

void BrowserOpenGLView::ResetDragDrop() {
  current_drag_op_ = DRAG_OPERATION_NONE;
  current_allowed_ops_ = DRAG_OPERATION_NONE;
  current_drag_data_ = nullptr;
  fileUTI_.clear();
  pasteboard_.reset();
}

unsigned BrowserOpenGLView::DraggingEntered(const platform::DraggingInfo& info) {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (!browser)
    return platform::kDragOperationNone;
  CefRefPtr<CefDragData> drop_data;
  // The page's own drag has come back. File contents are dropped from a clone, because
  // ProvideDataForType and WriteDroppedFile still work from the original.
  if (current_drag_data_) {
    drop_data = current_drag_data_->Clone();
    drop_data->ResetFileContents();
  } else {
    drop_data = CefDragData::Create();
    PopulateDropData(drop_data, info);
  }
  const CefMouseEvent mouse_event = GetMouseEventForDragInfo(info);
  const auto mask = static_cast<cef_drag_operations_mask_t>(info.source_operation_mask);
  browser->GetHost()->DragTargetDragEnter(drop_data, mouse_event, mask);
  browser->GetHost()->DragTargetDragOver(mouse_event, mask);
  // The first answer is a copy. DraggingUpdated then returns whatever SetCurrentDragOp has stored
  // since.
  current_drag_op_ = DRAG_OPERATION_COPY;
  return current_drag_op_;
}

unsigned BrowserOpenGLView::DraggingUpdated(const platform::DraggingInfo& info) {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (!browser)
    return platform::kDragOperationNone;
  browser->GetHost()->DragTargetDragOver(
      GetMouseEventForDragInfo(info),
      static_cast<cef_drag_operations_mask_t>(info.source_operation_mask));
  return current_drag_op_;
}

void BrowserOpenGLView::DraggingExited() {
  if (CefRefPtr<CefBrowser> browser = GetBrowser())
    browser->GetHost()->DragTargetDragLeave();
}

bool BrowserOpenGLView::PerformDragOperation(const platform::DraggingInfo& info) {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (!browser)
    return false;
  browser->GetHost()->DragTargetDrop(GetMouseEventForDragInfo(info));
  // True means the drop was handed to the browser, not that the page made use of it.
  return true;
}

void BrowserOpenGLView::PopulateDropData(CefRefPtr<CefDragData> data,
                                         const platform::DraggingInfo& info) {
  if (!info.text.empty())
    data->SetFragmentText(info.text);
  for (const std::string& path : info.file_paths) {
    // A path that does not exist is left out, while the other files of the same drag are still
    // added.
    if (std::filesystem::exists(path))
      data->AddFile(path, "");
  }
}

platform::Point BrowserOpenGLView::FlipWindowPointToView(const platform::Point& point) const {
  // A null view stands for window coordinates. The flip then moves the origin to the top: in a
  // view 600 high, y 100 from the bottom becomes 500.
  const platform::Point in_view = ConvertPointFromView(point, nullptr);
  return {in_view.x, Frame().height - in_view.y};
}

CefMouseEvent BrowserOpenGLView::GetMouseEventForDragInfo(
    const platform::DraggingInfo& info) const {
  // Goes from window point to flipped view point to device pixels, and back to logical ones below.
  // With a backing scale and a device scale factor of 2, x 100 becomes 200 and then 100 again.
  const platform::Point point =
      ConvertPointToBacking(FlipWindowPointToView(info.location_in_window));
  CefMouseEvent mouse_event;
  mouse_event.x = DeviceToLogical(int(point.x), device_scale_factor_);
  mouse_event.y = DeviceToLogical(int(point.y), device_scale_factor_);
  // No event is at hand here, so the modifier keys are those held at this moment.
  mouse_event.modifiers =
      OsrEventTranslator::GetModifierKeys(platform::Event::CurrentModifierFlags());
  return mouse_event;
}

}  // namespace client
