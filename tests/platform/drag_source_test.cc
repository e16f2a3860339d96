#include "platform/drag_pasteboard.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/view.h"
#include "platform/window.h"

namespace platform {
namespace {

// Produces "<type> data" for each type it is asked for, and counts the requests.
class CountingOwner : public PasteboardOwner {
 public:
  void ProvideDataForType(DragPasteboard& pasteboard, const std::string& type) override {
    asked.push_back(type);
    if (type == kPasteboardTypeFileURL)
      pasteboard.SetPropertyList({"/tmp/a file.txt"}, type);
    else if (type == kPasteboardTypeURL)
      pasteboard.SetData("https://example.org/page", type);
    else if (type != "application/empty")
      pasteboard.SetData(type + " data", type);
  }
  std::vector<std::string> asked;
};

TEST(DragPasteboardTest, TypesAreOfferedInOrderAndTheirOwnerProducesEachOnceWhenAsked) {
  CountingOwner owner;
  DragPasteboard pasteboard;
  pasteboard.DeclareTypes({"dummy"}, &owner);
  pasteboard.AddTypes({kPasteboardTypeString, "dummy"}, &owner);
  pasteboard.SetData("set at once", kPasteboardTypeHTML);
  EXPECT_EQ(pasteboard.Types(),
            (std::vector<std::string>{"dummy", kPasteboardTypeString, kPasteboardTypeHTML}));
  EXPECT_TRUE(owner.asked.empty());
  EXPECT_EQ(pasteboard.DataForType(kPasteboardTypeString),
            std::string(kPasteboardTypeString) + " data");
  EXPECT_EQ(pasteboard.DataForType(kPasteboardTypeString),
            std::string(kPasteboardTypeString) + " data");
  EXPECT_EQ(pasteboard.DataForType(kPasteboardTypeHTML), "set at once");
  EXPECT_EQ(pasteboard.DataForType("not offered"), std::nullopt);
  EXPECT_EQ(owner.asked, std::vector<std::string>{kPasteboardTypeString});

  pasteboard.DeclareTypes({"other"}, nullptr);
  EXPECT_EQ(pasteboard.Types(), std::vector<std::string>{"other"});
  EXPECT_EQ(pasteboard.DataForType(kPasteboardTypeString), std::nullopt);
  EXPECT_EQ(pasteboard.DataForType("other"), std::nullopt);
}

// Allows copy and move; records how its drags ended.
class RecordingSource : public DraggingSource {
 public:
  unsigned SourceOperationMask() override { return kDragOperationCopy | kDragOperationMove; }
  void DraggedImageEndedAt(const Point& screen_point, unsigned operation) override {
    ends.push_back({screen_point, operation});
  }
  std::vector<std::pair<Point, unsigned>> ends;
};

class DraggingSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = Window::Create({0, 0, 300, 200}, kWindowStyleMaskBorderless);
    view_ = std::make_shared<View>(Rect{0, 0, 300, 200});
    window_->ContentView()->AddSubview(view_);
    window_->OrderFront();
  }
  void TearDown() override {
    DraggingSession::SetModalHandlerForTesting(nullptr);
    window_->Close();
  }

  std::shared_ptr<Window> window_;
  std::shared_ptr<View> view_;
};

TEST_F(DraggingSessionTest, ADestinationGetsTheDragAsMimeDataAndTheSourceHearsHowItEnded) {
  CountingOwner owner;
  auto pasteboard = std::make_shared<DragPasteboard>();
  pasteboard->DeclareTypes({"org.example.dummy", kPasteboardTypeString, kPasteboardTypeHTML,
                            kPasteboardTypeURL, kPasteboardTypeFileURL, "application/pdf"},
                           &owner);
  DraggingSession::Offer offered;
  std::string text, html, uri_list, pdf;
  DraggingSession::SetModalHandlerForTesting([&](const DraggingSession::Offer& offer) {
    offered = offer;
    text = offer.data("text/plain");
    html = offer.data("text/html");
    uri_list = offer.data("text/uri-list");
    pdf = offer.data("application/pdf");
    return DraggingSession::Outcome{kDragOperationMove | kDragOperationLink, {40, 50}};
  });
  RecordingSource source;
  DraggingSession::Run(*view_, {30, 20}, pasteboard, source);

  EXPECT_EQ(offered.location_in_window, (Point{30, 20}));
  EXPECT_EQ(offered.mime_types,
            (std::vector<std::string>{"text/plain", "text/html", "text/uri-list",
                                      "application/pdf"}));
  EXPECT_EQ(offered.allowed_operations, kDragOperationCopy | kDragOperationMove);
  EXPECT_EQ(text, std::string(kPasteboardTypeString) + " data");
  EXPECT_EQ(html, std::string(kPasteboardTypeHTML) + " data");
  EXPECT_EQ(uri_list, "https://example.org/page\r\nfile:///tmp/a file.txt\r\n");
  EXPECT_EQ(pdf, "application/pdf data");
  // Only what the source allows.
  ASSERT_EQ(source.ends.size(), 1u);
  EXPECT_EQ(source.ends[0].first, (Point{40, 50}));
  EXPECT_EQ(source.ends[0].second, kDragOperationMove);
}

TEST_F(DraggingSessionTest, AViewWithoutAWindowStartsNoDrag) {
  int destinations = 0;
  DraggingSession::SetModalHandlerForTesting([&](const DraggingSession::Offer&) {
    ++destinations;
    return DraggingSession::Outcome{};
  });
  View alone({0, 0, 10, 10});
  RecordingSource source;
  DraggingSession::Run(alone, {0, 0}, std::make_shared<DragPasteboard>(), source);
  EXPECT_EQ(destinations, 0);
  EXPECT_TRUE(source.ends.empty());
}

}  // namespace
}  // namespace platform
