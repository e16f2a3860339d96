#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dragging.h"
#include "platform/test_input.h"
#include "platform/view.h"
#include "platform/window.h"

namespace platform {
namespace {

// Takes drags that carry text, with a copy; records what it is told.
class DropView : public View {
 public:
  using View::View;

  unsigned DraggingEntered(const DraggingInfo& info) override {
    calls.push_back("entered");
    entered = info;
    return info.text.empty() ? kDragOperationNone : kDragOperationCopy;
  }
  unsigned DraggingUpdated(const DraggingInfo& info) override {
    calls.push_back("updated");
    return kDragOperationCopy;
  }
  void DraggingExited() override { calls.push_back("exited"); }
  bool PerformDragOperation(const DraggingInfo& info) override {
    calls.push_back("drop " + info.text);
    return true;
  }

  std::vector<std::string> calls;
  DraggingInfo entered;
};

class DragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = Window::Create({0, 0, 400, 300}, kWindowStyleMaskBorderless);
    view_ = std::make_shared<DropView>(Rect{100, 50, 200, 100});
    window_->ContentView()->AddSubview(view_);
    window_->OrderFront();
  }
  void TearDown() override { window_->Close(); }

  static DraggingInfo Drag(const Point& at, const std::string& text, unsigned operations) {
    DraggingInfo info;
    info.location_in_window = at;
    info.source_operation_mask = operations;
    info.text = text;
    return info;
  }

  std::shared_ptr<Window> window_;
  std::shared_ptr<DropView> view_;
};

TEST_F(DragTest, AViewSeesOnlyDragsOnceRegistered) {
  EXPECT_FALSE(testing::SendDrag(*window_, testing::DragAction::kEnter,
                                 Drag({150, 100}, "words", kDragOperationCopy)));
  EXPECT_TRUE(view_->calls.empty());
}

TEST_F(DragTest, AnAcceptedDragIsFollowedToItsDropWithWhatItCarries) {
  view_->RegisterForDraggedTypes();
  DraggingInfo drag = Drag({150, 100}, "words", kDragOperationCopy | kDragOperationLink);
  drag.urls = {"https://example.org/"};
  drag.file_paths = {"/tmp/notes.txt"};
  ASSERT_TRUE(testing::SendDrag(*window_, testing::DragAction::kEnter, drag));
  EXPECT_EQ(view_->entered.location_in_window, (Point{150, 100}));
  EXPECT_EQ(view_->entered.source_operation_mask, kDragOperationCopy | kDragOperationLink);
  EXPECT_EQ(view_->entered.urls, std::vector<std::string>{"https://example.org/"});
  EXPECT_EQ(view_->entered.file_paths, std::vector<std::string>{"/tmp/notes.txt"});
  EXPECT_EQ(view_->entered.text, "words");

  drag.location_in_window = {160, 110};
  EXPECT_TRUE(testing::SendDrag(*window_, testing::DragAction::kMove, drag));
  EXPECT_TRUE(testing::SendDrag(*window_, testing::DragAction::kDrop, drag));
  EXPECT_EQ(view_->calls, (std::vector<std::string>{"entered", "updated", "drop words"}));
}

TEST_F(DragTest, ARefusedDragIsNotDropped) {
  view_->RegisterForDraggedTypes();
  // A link alone carries no text: the view refuses it.
  DraggingInfo drag = Drag({150, 100}, "", kDragOperationCopy);
  drag.urls = {"https://example.org/"};
  EXPECT_FALSE(testing::SendDrag(*window_, testing::DragAction::kEnter, drag));
  EXPECT_FALSE(testing::SendDrag(*window_, testing::DragAction::kDrop, drag));
  EXPECT_EQ(view_->calls.front(), "entered");
  for (const std::string& call : view_->calls)
    EXPECT_NE(call.rfind("drop", 0), 0u) << call;
}

}  // namespace
}  // namespace platform
