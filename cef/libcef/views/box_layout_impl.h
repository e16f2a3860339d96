#ifndef CEF_LIBCEF_VIEWS_BOX_LAYOUT_IMPL_H_
#define CEF_LIBCEF_VIEWS_BOX_LAYOUT_IMPL_H_

#include <map>
#include <vector>

#include "include/views/cef_box_layout.h"

namespace cef_internal {

class PanelNode;

// One child as a box layout sees it.
struct BoxChild {
  CefSize preferred;
  int flex = 0;
};

// Where a box layout puts `children` (in order) inside `area`: along the main axis each at its
// preferred length, the room left (or missing) shared among the children with a flex in
// proportion to it, no child below 0; across, the whole area. `spacing` lies between
// neighbours.
std::vector<CefRect> LayOutBox(const CefRect& area, bool horizontal, int spacing,
                               const std::vector<BoxChild>& children);
// The size that holds `preferred` sizes laid out so.
CefSize PreferredBoxSize(bool horizontal, int spacing, const std::vector<CefSize>& preferred);

// A panel's box layout: its settings and its children's flexes. It stops acting once its
// panel is gone. UI thread.
class BoxLayoutImpl : public CefBoxLayout {
 public:
  BoxLayoutImpl(PanelNode* panel, const CefBoxLayoutSettings& settings);
  BoxLayoutImpl(const BoxLayoutImpl&) = delete;
  BoxLayoutImpl& operator=(const BoxLayoutImpl&) = delete;

  const CefBoxLayoutSettings& settings() const { return settings_; }
  // The flex of a child; 0 unless set.
  int FlexOf(CefView* view) const;
  // The panel is gone, or `view` left it.
  void Detach() { panel_ = nullptr; }
  void Forget(CefView* view) { flexes_.erase(view); }

  // CefBoxLayout methods:
  void SetFlexForView(CefRefPtr<CefView> view, int flex) override;

 private:
  ~BoxLayoutImpl() override = default;

  PanelNode* panel_;
  const CefBoxLayoutSettings settings_;
  std::map<CefView*, int> flexes_;

  IMPLEMENT_REFCOUNTING(BoxLayoutImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_BOX_LAYOUT_IMPL_H_
