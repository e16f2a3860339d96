#ifndef CEF_LIBCEF_VIEWS_TEXTFIELD_IMPL_H_
#define CEF_LIBCEF_VIEWS_TEXTFIELD_IMPL_H_

#include "include/views/cef_textfield.h"
#include "libcef/views/view_impl.h"

namespace platform {
class Event;
class TextField;
}  // namespace platform

namespace cef_internal {

// CefTextfield over a platform::TextField whose keys go to the delegate's OnKeyEvent first.
// It takes its window's text-field theme colours. UI thread.
class TextfieldImpl final : public ViewImpl<CefTextfield> {
 public:
  explicit TextfieldImpl(CefRefPtr<CefTextfieldDelegate> delegate);

  // CefView methods:
  CefRefPtr<CefTextfield> AsTextfield() override { return this; }

  // CefTextfield methods:
  void SetText(const CefString& text) override;
  CefString GetText() override;
  void SetTextColor(cef_color_t color) override;

 private:
  ~TextfieldImpl() override = default;

  platform::TextField& field();
  bool OnKey(const platform::Event& event);

  // ViewNode methods:
  CefSize ContentPreferredSize() override;
  void ApplyTheme() override;

  const CefRefPtr<CefTextfieldDelegate> textfield_delegate_;

  IMPLEMENT_REFCOUNTING(TextfieldImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_TEXTFIELD_IMPL_H_
