// The test runner's numbered commands, run on a browser.

#include <string>
#include <vector>

#include "browser/main_context.h"
#include "browser/root_window.h"
#include "browser/root_window_manager.h"
#include "common/main_message_loop.h"
#include "common/string_util.h"
#include "include/base/cef_logging.h"
#include "include/cef_request.h"
#include "include/cef_trace.h"
#include "include/views/cef_browser_view.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"
#include "shared/browser/base_client_handler.h"
#include "shared/browser/test_runner.h"

namespace client::test_runner {

namespace {

// The values count up from 32700, so kRequest is 32707 and kUnmuteAudio 32717. They have to equal
// the menu's command ids, so a new command belongs at the end; one in the middle would shift the
// ids after it.
enum TestCommand {
  kGetSource = 32700,
  kGetText,
  kOtherTests,
  kNewWindow,
  kPopupWindow,
  kDialogWindow,
  kPrint,
  kRequest,
  kBeginTracing,
  kEndTracing,
  kZoomIn,
  kZoomOut,
  kZoomReset,
  kPromptFPS,
  kPromptDSF,
  kPrintToPDF,
  kMuteAudio,
  kUnmuteAudio,
};

// The external page "Popup Window" opens; the popup policy decides whether it may.
const char kPopupUrl[] = "https://www.example.com/";

// Chromium fills in the elements with the classes title, date, pageNumber and totalPages while
// printing. The styles are inline because the page's own style sheets do not apply to these
// templates.
const char kHeaderTemplate[] =
    "<div style=\"width: 100%; font-size: 9px; position: relative;\"><div style=\"position: "
    "absolute; left: 5px;\"><span class=\"title\"></span></div></div>";
const char kFooterTemplate[] =
    "<div style=\"width: 100%; font-size: 9px; position: relative;\"><div style=\"position: "
    "absolute; left: 5px;\"><span class=\"date\"></span></div><div style=\"position: absolute; "
    "right: 5px;\"><span class=\"pageNumber\"></span>/<span "
    "class=\"totalPages\"></span></div></div>";

RootWindowManager* WindowManager() {
  return MainContext::Get()->GetRootWindowManager();
}

// `file_name` in the download folder, or alone when there is none.
std::string DefaultFilePath(const char* file_name) {
  const std::string path = MainContext::Get()->GetDownloadPath(file_name);
  return path.empty() ? file_name : path;
}

std::string SavedMessage(const std::string& path, bool ok) {
  return "File \"" + path + "\" " + (ok ? "saved successfully." : "failed to save.");
}

// Stores `contents` under `page_path` of the test origin and shows it in the main frame.
void LoadStringResourcePage(CefRefPtr<CefBrowser> browser, const std::string& page_path,
                            const std::string& contents) {
  CefRefPtr<BaseClientHandler> handler = BaseClientHandler::GetForBrowser(browser);
  if (!handler)
    return;
  // The text is stored before the load starts, because the string page provider looks it up when
  // the request arrives; in the other order it could answer with older text or the no-data page.
  handler->SetStringResource(page_path, contents);
  browser->GetMainFrame()->LoadURL(GetTestURL(page_path));
}

// Shows the frame's source or text, escaped, as a page of the test origin.
class PageTextVisitor : public CefStringVisitor {
 public:
  // The text arrives later through Visit, so the visitor holds a reference to the browser until
  // then. The other two arguments are kept as bare pointers and must outlive the visitor, as
  // string literals do. The page path must also be one that SetupResourceManager gives to its
  // string page provider, or the stored text is never looked up.
  PageTextVisitor(CefRefPtr<CefBrowser> browser, const char* heading, const char* page_path)
      : browser_(browser), heading_(heading), page_path_(page_path) {}

  // CefStringVisitor methods:
  void Visit(const CefString& string) override {
    std::string text = string.ToString();
    // Markup has to appear as characters inside the pre element, so "a < b" becomes "a &lt; b".
    text = AsciiStrReplace(text, "<", "&lt;");
    text = AsciiStrReplace(text, ">", "&gt;");
    LoadStringResourcePage(browser_, page_path_,
                           std::string("<html><body bgcolor=\"white\">") + heading_ + ":<pre>" +
                               text + "</pre></body></html>");
  }

 private:
  const CefRefPtr<CefBrowser> browser_;
  const char* const heading_;
  const char* const page_path_;

  IMPLEMENT_REFCOUNTING(PageTextVisitor);
};

// Asks in a save panel where a file goes; the subclass writes it there and says so in an
// alert.
class SaveDialogClient : public CefRunFileDialogCallback {
 public:
  // Passing this gives the dialog its own reference, which keeps the object alive after the
  // caller's is gone. The caller must already hold the object in a CefRefPtr when it calls. The
  // choice comes back later in OnFileDialogDismissed.
  void RunDialog(const char* file_name, const std::vector<CefString>& accept_filters) {
    browser_->GetHost()->RunFileDialog(FILE_DIALOG_SAVE, CefString(), DefaultFilePath(file_name),
                                       accept_filters, this);
  }

 protected:
  // The class leaves reference counting to its subclasses: they also derive from a second CEF
  // callback interface, and one IMPLEMENT_REFCOUNTING there serves both bases with a single
  // counter.
  explicit SaveDialogClient(CefRefPtr<CefBrowser> browser) : browser_(browser) {}

  const CefRefPtr<CefBrowser> browser_;
};

// Ends the trace into the file chosen.
class EndTracingClient : public SaveDialogClient, public CefEndTracingCallback {
 public:
  explicit EndTracingClient(CefRefPtr<CefBrowser> browser) : SaveDialogClient(browser) {}

  // CefRunFileDialogCallback methods:
  void OnFileDialogDismissed(const std::vector<CefString>& file_paths) override {
    // An empty list means the panel was cancelled. The trace still has to stop, so it is ended
    // with a null callback, for which CEF writes no trace data.
    if (file_paths.empty())
      CefEndTracing(CefString(), nullptr);
    else
      CefEndTracing(file_paths.front(), this);
  }

  // CefEndTracingCallback methods:
  void OnEndTracingComplete(const CefString& tracing_file) override {
    // This callback carries no success flag, unlike OnPdfPrintFinished, hence the fixed true.
    Alert(browser_, SavedMessage(tracing_file.ToString(), true));
  }

 private:
  IMPLEMENT_REFCOUNTING(EndTracingClient);
};

// Writes the page as a PDF, with a header and a footer, into the file chosen.
class PrintToPDFClient : public SaveDialogClient, public CefPdfPrintCallback {
 public:
  explicit PrintToPDFClient(CefRefPtr<CefBrowser> browser) : SaveDialogClient(browser) {}

  // CefRunFileDialogCallback methods:
  void OnFileDialogDismissed(const std::vector<CefString>& file_paths) override {
    // Cancelling needs no cleanup here, since printing starts only once a path is known.
    if (file_paths.empty())
      return;
    CefPdfPrintSettings settings;
    settings.display_header_footer = true;
    settings.header_template = kHeaderTemplate;
    settings.footer_template = kFooterTemplate;
    browser_->GetHost()->PrintToPDF(file_paths.front(), settings, this);
  }

  // CefPdfPrintCallback methods:
  void OnPdfPrintFinished(const CefString& path, bool ok) override {
    Alert(browser_, SavedMessage(path.ToString(), ok));
  }

 private:
  IMPLEMENT_REFCOUNTING(PrintToPDFClient);
};

// Asks the page for a value and hands the answer to its query function; the browser's message
// router takes no such query.
void Prompt(CefRefPtr<CefBrowser> browser, const std::string& type, const std::string& label,
            const std::string& default_value) {
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  // For type FPS and default 30 the script is window.cefQuery({'request': 'Prompt.FPS:' +
  // prompt('Enter FPS', '30')}). Typing 60 sends "Prompt.FPS:60", and cancelling sends
  // "Prompt.FPS:null". The arguments are placed in single-quoted literals as they are, so callers
  // must pass text without quotes or backslashes.
  frame->ExecuteJavaScript("window.cefQuery({'request': '" + std::string("Prompt.") + type +
                               ":' + prompt('" + label + "', '" + default_value + "')});",
                           frame->GetURL(), 0);
}

void PromptFPS(CefRefPtr<CefBrowser> browser) {
  // CEF allows the frame rate to be read only on the UI thread, so the function posts itself there
  // and starts again.
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::BindOnce(&PromptFPS, browser));
    return;
  }
  Prompt(browser, "FPS", "Enter FPS",
         std::to_string(browser->GetHost()->GetWindowlessFrameRate()));
}

void PromptDSF(CefRefPtr<CefBrowser> browser) {
  // The root window is looked up on the main message loop's thread, which need not be CEF's UI
  // thread, so the check differs from the one in PromptFPS.
  if (!MainMessageLoop::Get()->RunsTasksOnCurrentThread()) {
    MainMessageLoop::Get()->PostClosure(base::BindOnce(&PromptDSF, browser));
    return;
  }
  scoped_refptr<RootWindow> root_window = RootWindow::GetForBrowser(browser->GetIdentifier());
  if (!root_window) {
    LOG(ERROR) << "No window holds the browser whose scale factor was asked for";
    return;
  }
  std::string scale = std::to_string(root_window->GetDeviceScaleFactor());
  // to_string writes six decimals. Cutting the trailing zeros turns "1.500000" into "1.5" and
  // "2.000000" into "2.", whose point is removed next. The point stops the search, so "10.000000"
  // ends as "10" and keeps its own zero.
  scale.erase(scale.find_last_not_of('0') + 1);
  if (!scale.empty() && scale.back() == '.')
    scale.pop_back();
  Prompt(browser, "DSF", "Enter Device Scale Factor", scale);
}

void BeginTracing() {
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::BindOnce(&BeginTracing));
    return;
  }
  CefBeginTracing(CefString(), nullptr);
}

void EndTracing(CefRefPtr<CefBrowser> browser) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::BindOnce(&EndTracing, browser));
    return;
  }
  CefRefPtr<EndTracingClient> client = new EndTracingClient(browser);
  client->RunDialog("trace.txt", {});
}

void PrintToPDF(CefRefPtr<CefBrowser> browser) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::BindOnce(&PrintToPDF, browser));
    return;
  }
  CefRefPtr<PrintToPDFClient> client = new PrintToPDFClient(browser);
  client->RunDialog("output.pdf", {".pdf"});
}

void MuteAudio(CefRefPtr<CefBrowser> browser, bool mute) {
  browser->GetHost()->SetAudioMuted(mute);
}

void OpenNewWindow(CefRefPtr<CefBrowser> browser) {
  auto config = std::make_unique<RootWindowConfig>();
  config->with_controls = true;
  // The new window takes over the rendering mode of the browser it was opened from, windowless or
  // not.
  config->with_osr = browser->GetHost()->IsWindowRenderingDisabled();
  WindowManager()->CreateRootWindow(std::move(config));
}

// A dialog window over the Views window that shows `browser`.
void OpenDialogWindow(CefRefPtr<CefBrowser> browser) {
  // A browser that is not hosted in a Views window has no browser view, and then there is no
  // parent window for the dialog.
  CefRefPtr<CefBrowserView> browser_view = CefBrowserView::GetForBrowser(browser);
  if (!browser_view) {
    LOG(ERROR) << "Dialog windows require Views";
    return;
  }
  auto config = std::make_unique<RootWindowConfig>();
  config->window_type = WindowType::kDialog;
  config->parent_window = browser_view->GetWindow();
  WindowManager()->CreateRootWindow(std::move(config));
}

void RunRequestTest(CefRefPtr<CefBrowser> browser) {
  const std::string origin = GetTestURL("");
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  // CEF's LoadRequest fails unless the frame has already navigated to the request's origin, so the
  // test stops here and tells the user how to get there.
  if (frame->GetURL().ToString().rfind(origin, 0) != 0) {
    Alert(browser, "Please first navigate to a " + origin +
                       " URL. For example, first load Tests > Other Tests.");
    return;
  }
  CefRefPtr<CefRequest> request = CefRequest::Create();
  request->SetURL(GetTestURL("request"));
  CefRefPtr<CefPostDataElement> element = CefPostDataElement::Create();
  const std::string data = "arg1=val1&arg2=val2";
  element->SetToBytes(data.size(), data.data());
  CefRefPtr<CefPostData> post_data = CefPostData::Create();
  post_data->AddElement(element);
  request->SetPostData(post_data);
  request->SetHeaderMap({{"X-My-Header", "My Header Value"}});
  frame->LoadRequest(request);
}

}  // namespace

void RunTest(CefRefPtr<CefBrowser> browser, int id) {
  if (!browser)
    return;
  // Several cases only start their work: page text, file choices, traces and PDF files arrive
  // through callbacks after this function has returned.
  switch (id) {
    case kGetSource:
      browser->GetMainFrame()->GetSource(
          new PageTextVisitor(browser, "Source", "get_source.html"));
      break;
    case kGetText:
      browser->GetMainFrame()->GetText(new PageTextVisitor(browser, "Text", "get_text.html"));
      break;
    case kOtherTests:
      browser->GetMainFrame()->LoadURL(GetTestURL("other_tests"));
      break;
    case kNewWindow:
      OpenNewWindow(browser);
      break;
    case kPopupWindow:
      browser->GetMainFrame()->ExecuteJavaScript(
          std::string("window.open('") + kPopupUrl + "');", "about:blank", 0);
      break;
    case kDialogWindow:
      OpenDialogWindow(browser);
      break;
    case kPrint:
      browser->GetHost()->Print();
      break;
    case kRequest:
      RunRequestTest(browser);
      break;
    case kBeginTracing:
      BeginTracing();
      break;
    case kEndTracing:
      EndTracing(browser);
      break;
    case kZoomIn:
      browser->GetHost()->Zoom(CEF_ZOOM_COMMAND_IN);
      break;
    case kZoomOut:
      browser->GetHost()->Zoom(CEF_ZOOM_COMMAND_OUT);
      break;
    case kZoomReset:
      browser->GetHost()->Zoom(CEF_ZOOM_COMMAND_RESET);
      break;
    case kPromptFPS:
      PromptFPS(browser);
      break;
    case kPromptDSF:
      PromptDSF(browser);
      break;
    case kPrintToPDF:
      PrintToPDF(browser);
      break;
    case kMuteAudio:
      MuteAudio(browser, true);
      break;
    case kUnmuteAudio:
      MuteAudio(browser, false);
      break;
  }
}

void Alert(CefRefPtr<CefBrowser> browser, const std::string& message) {
  // An extension's browser is replaced by the active one; with none active the message is dropped.
  if (browser->GetHost()->GetExtension()) {
    browser = WindowManager()->GetActiveBrowser();
    if (!browser)
      return;
  }
  // Backslashes are doubled before quotes are escaped. In the other order the backslash added in
  // front of a quote would itself be doubled, and the quote would end the script's string: it's
  // has to become it\'s, not it\\'s.
  const std::string escaped =
      AsciiStrReplace(AsciiStrReplace(message, "\\", "\\\\"), "'", "\\'");
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  frame->ExecuteJavaScript("alert('" + escaped + "');", frame->GetURL(), 0);
}

}  // namespace client::test_runner
