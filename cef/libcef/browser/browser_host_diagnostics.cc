// The browser host's calls for diagnostics: the text of a frame, printing, PDF output and the
// file dialogs.
#include <filesystem>

#include "include/base/cef_logging.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/frame_impl.h"
#include "libcef/browser/stream_file.h"
#include "libcef/browser/thread_util.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/base64.h"
#include "platform/open_panel.h"
#include "platform/print_operation.h"
#include "platform/save_panel.h"

namespace cef_internal {

namespace {

namespace page = cef_engine::protocol::page;
namespace runtime = cef_engine::protocol::runtime;

// The engine's rate for windowless browsers that ask for none.
constexpr int kDefaultWindowlessFrameRate = 30;

// Shows the save panel and returns the chosen path as a list of one, or an empty list when the
// panel gives no path.
std::vector<CefString> SavePath(const std::string& title,
                                const std::string& default_file_path,
                                const std::vector<CefString>& accept_filters) {
  platform::SavePanel panel;
  panel.SetTitle(title);
  const std::filesystem::path start(default_file_path);
  // An existing directory is opened with no name suggested. Any other path is split:
  // "/tmp/report.pdf" opens "/tmp" and suggests "report.pdf".
  if (!default_file_path.empty() && std::filesystem::is_directory(start)) {
    panel.SetDirectory(default_file_path);
  } else {
    panel.SetDirectory(start.parent_path().string());
    panel.SetNameFieldStringValue(start.filename().string());
  }
  std::vector<std::string> types;
  for (const CefString& filter : accept_filters) {
    const std::string extension = filter.ToString();
    if (extension.size() > 1 && extension[0] == '.')
      types.push_back(extension.substr(1));
  }
  panel.SetAllowedFileTypes(types);
  const std::string path = panel.RunModal();
  return path.empty() ? std::vector<CefString>() : std::vector<CefString>{path};
}

std::vector<CefString> OpenPaths(cef_file_dialog_mode_t mode) {
  platform::OpenPanel panel;
  panel.SetAllowsMultipleSelection(mode == FILE_DIALOG_OPEN_MULTIPLE);
  std::vector<CefString> paths;
  for (const std::string& path : panel.RunModal())
    paths.push_back(path);
  return paths;
}

}  // namespace

void BrowserHostImpl::VisitFrameString(const std::string& frame_id,
                                       const std::string& expression,
                                       CefRefPtr<CefStringVisitor> visitor) {
  // The frame is passed by id and looked up inside the task, since it may be gone by the time the
  // task runs.
  OnUi([this, frame_id, expression, visitor] {
    CefRefPtr<FrameImpl> frame = FindFrame(frame_id);
    // The visitor is called even when there is nothing to evaluate in, so a caller waiting for the
    // text gets an empty string.
    if (!frame || !frame->context_id() || state_ != State::kRunning) {
      visitor->Visit(CefString());
      return;
    }
    // return_by_value makes the reply carry the value itself instead of a handle to an object in
    // the page.
    connection_->Send(runtime::Evaluate{.expression = expression,
                                        .context_id = *frame->context_id(),
                                        .return_by_value = true},
                      frame->session_id(), [visitor](const auto& reply) {
                        // A result without a value, or one that is not a string, reaches the
                        // visitor as empty text.
                        const Json::Value value = reply.result.result.value.value_or("");
                        const std::string text = value.isString() ? value.asString() : "";
                        // Visit is posted instead of being called from the reply handler, so that
                        // the client is called on the UI thread.
                        PostWork(TID_UI, [visitor, text] { visitor->Visit(text); });
                      });
  });
}

// Zero and negative settings count as not set and give 30.
int BrowserHostImpl::GetWindowlessFrameRate() {
  return params_.settings.windowless_frame_rate > 0 ? params_.settings.windowless_frame_rate
                                                    : kDefaultWindowlessFrameRate;
}

// Prints a picture of the page in three steps: measure the content, capture it as a PNG, then run
// the platform's print operation on the image.
void BrowserHostImpl::Print() {
  OnUi([this] {
    // This reference keeps the host alive until the metrics reply, whose handler still sends a
    // command through it.
    CefRefPtr<BrowserHostImpl> self = this;
    SendToPage(page::GetLayoutMetrics{}, [self](const auto& metrics) {
      if (!metrics.ok())
        return;
      const cef_engine::protocol::dom::Rect& size = metrics.result.css_content_size;
      // The clip spans the whole content, not just the visible part, which is why
      // capture_beyond_viewport is set: a page 1200 wide and 5000 high is captured in full from an
      // 800 high viewport.
      self->SendToPage(
          page::CaptureScreenshot{
              .format = page::CaptureScreenshot::Format::kPng,
              .clip = page::Viewport{.width = size.width, .height = size.height, .scale = 1},
              .capture_beyond_viewport = true},
          [](const auto& shot) {
            // A failed capture and data that is not valid Base64 both end as nullopt and share the
            // error path below.
            std::optional<std::string> png = shot.ok() ? DecodeBase64(shot.result.data)
                                                       : std::nullopt;
            if (!png) {
              LOG(ERROR) << "The page could not be drawn for printing";
              return;
            }
            // The print operation belongs on the UI thread, so the decoded bytes travel there in
            // the task's own copy.
            PostWork(TID_UI, [png] {
              platform::PrintOperation operation(
                  platform::Image::FromEncodedData(png->data(), png->size()));
              if (!operation.RunOperation())
                LOG(INFO) << "The page was not printed";
            });
          });
    });
  });
}

void BrowserHostImpl::PrintToPDF(const CefString& path, const CefPdfPrintSettings& settings,
                                 CefRefPtr<CefPdfPrintCallback> callback) {
  const std::string file = path.ToString();
  // With a stream transfer the reply holds only a handle, and the PDF is then read from it by
  // WriteStreamToFile instead of arriving in one large message.
  page::PrintToPDF command{.display_header_footer = settings.display_header_footer,
                           .transfer_mode = page::PrintToPDF::TransferMode::kReturnAsStream};
  // An empty template leaves the command's field unset, so the engine's own default applies.
  if (!settings.header_template.empty())
    command.header_template = settings.header_template.ToString();
  if (!settings.footer_template.empty())
    command.footer_template = settings.footer_template.ToString();
  // Success and failure both report through this function, which posts to the UI thread and does
  // nothing without a callback. It holds the path by value because the caller's string may be gone
  // by then.
  auto finished = [callback, file](bool ok) {
    if (callback)
      PostWork(TID_UI, [callback, file, ok] { callback->OnPdfPrintFinished(file, ok); });
  };
  OnUi([this, command, file, finished] {
    // Taken before sending, so that the stream is read in the session that was current then, even
    // if the page's session id changes before the reply.
    const std::string session_id = page_session_id();
    cef_engine::devtools::Connection* connection = connection_;
    SendToPage(command, [connection, session_id, file, finished](const auto& reply) {
      // A successful reply without a stream handle counts as a failure too, since there would be
      // nothing to write.
      if (!reply.ok() || !reply.result.stream) {
        LOG(ERROR) << "The engine made no PDF of the page";
        return finished(false);
      }
      WriteStreamToFile(connection, session_id, *reply.result.stream, file, finished);
    });
  });
}

void BrowserHostImpl::RunFileDialog(cef_file_dialog_mode_t mode, const CefString& title,
                                    const CefString& default_file_path,
                                    const std::vector<CefString>& accept_filters,
                                    CefRefPtr<CefRunFileDialogCallback> callback) {
  // Converted before the task is queued, as the references may not outlive this call.
  const std::string title_text = title.ToString();
  const std::string start = default_file_path.ToString();
  OnUi([mode, title_text, start, accept_filters, callback] {
    std::vector<CefString> paths;
    if (mode == FILE_DIALOG_SAVE)
      paths = SavePath(title_text, start, accept_filters);
    else if (mode != FILE_DIALOG_OPEN_FOLDER)
      paths = OpenPaths(mode);
    // Runs in the same UI task once the panel has closed; an empty list tells the client that no
    // path was chosen.
    if (callback)
      callback->OnFileDialogDismissed(paths);
  });
}

}  // namespace cef_internal
