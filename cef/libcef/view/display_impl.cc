/*
 * Turns the platform's screens into CefDisplay snapshots and picks the one that best fits a
 * rectangle. PrimaryDisplay and AllDisplays ask the platform for its screens on each call and pass
 * them through MakeDisplay with the frame that the y axis is flipped against.
 * DisplayMatchingBounds builds that list afresh and leaves the choice to BestDisplayFor, which
 * looks only at the list it is given. Nothing is cached, so a display keeps its values when the
 * screen layout changes later.
 */
#include "libcef/view/display_impl.h"

#include <cmath>
#include <functional>
#include <limits>

#include "platform/screen.h"

namespace cef_internal {

namespace {

// One screen as it was when asked, in the framework's coordinates: logical units with the
// origin at the primary screen's top left, y downwards.
class DisplayImpl : public CefDisplay {
 public:
  // The id comes from the screen's name alone, so screens with equal names share an id. Shifting
  // the hash right by one clears the top bit, which keeps the id from turning negative.
  DisplayImpl(const platform::Screen& screen, const platform::Rect& primary_frame)
      : id_(static_cast<int64_t>(std::hash<std::string>()(screen.Name()) >> 1)),
        scale_(static_cast<float>(screen.BackingScaleFactor())),
        bounds_(ToTopLeft(screen.Frame(), primary_frame)),
        work_area_(ToTopLeft(screen.VisibleFrame(), primary_frame)) {}

  // CefDisplay methods:
  int64_t GetID() override { return id_; }
  float GetDeviceScaleFactor() override { return scale_; }
  CefRect GetBounds() override { return bounds_; }
  CefRect GetWorkArea() override { return work_area_; }

 private:
  static CefRect ToTopLeft(const platform::Rect& rect, const platform::Rect& primary_frame) {
    // Flips y: the new top is the distance from the primary's top edge down to the rectangle's.
    // With a primary from 0 to 1080, a screen at y 1080 with height 900 ends at 1980 and gets 1080
    // - 1980 = -900, above the primary.
    return CefRect(static_cast<int>(std::lround(rect.x)),
                   static_cast<int>(std::lround(primary_frame.MaxY() - rect.MaxY())),
                   static_cast<int>(std::lround(rect.width)),
                   static_cast<int>(std::lround(rect.height)));
  }

  const int64_t id_;
  const float scale_;
  const CefRect bounds_;
  const CefRect work_area_;

  IMPLEMENT_REFCOUNTING(DisplayImpl);
};

int64_t OverlapArea(const CefRect& a, const CefRect& b) {
  // Both sides must be positive before they are multiplied: rectangles apart on both axes have two
  // negative sides, whose product would look like an area.
  const int64_t width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const int64_t height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return width > 0 && height > 0 ? width * height : 0;
}

// The squared distance between the rectangles (0 when they touch or overlap).
double GapSquared(const CefRect& a, const CefRect& b) {
  // On each axis one of the two differences is the gap and 0 stands for overlap: 0 to 100 against
  // 130 to 200 gives 130 - 100 = 30.
  const double dx = std::max({0, b.x - (a.x + a.width), a.x - (b.x + b.width)});
  const double dy = std::max({0, b.y - (a.y + a.height), a.y - (b.y + b.height)});
  return dx * dx + dy * dy;
}

CefRect ToLogical(const CefRect& pixels, float scale) {
  // Guards the divisions below; without a usable scale the pixels count as logical units.
  if (scale <= 0)
    return pixels;
  // The origin rounds down and the size up, each by itself: x 101 and width 101 at scale 2 become
  // 50 and 51.
  return CefRect(static_cast<int>(std::floor(pixels.x / scale)),
                 static_cast<int>(std::floor(pixels.y / scale)),
                 static_cast<int>(std::ceil(pixels.width / scale)),
                 static_cast<int>(std::ceil(pixels.height / scale)));
}

}  // namespace

CefRefPtr<CefDisplay> PrimaryDisplay() {
  std::optional<platform::Screen> main = platform::Screen::Main();
  return main ? MakeDisplay(*main, main->Frame()) : nullptr;
}

void AllDisplays(std::vector<CefRefPtr<CefDisplay>>& displays) {
  displays.clear();
  const std::vector<platform::Screen> screens = platform::Screen::Screens();
  // front() is evaluated only inside the loop, so an empty screen list never reaches it and leaves
  // `displays` empty.
  for (const platform::Screen& screen : screens)
    displays.push_back(MakeDisplay(screen, screens.front().Frame()));
}

CefRefPtr<CefDisplay> DisplayMatchingBounds(const CefRect& bounds, bool input_pixel_coords) {
  std::vector<CefRefPtr<CefDisplay>> displays;
  AllDisplays(displays);
  return BestDisplayFor(displays, bounds, input_pixel_coords);
}

CefRefPtr<CefDisplay> MakeDisplay(const platform::Screen& screen,
                                  const platform::Rect& primary_frame) {
  return new DisplayImpl(screen, primary_frame);
}

CefRefPtr<CefDisplay> BestDisplayFor(const std::vector<CefRefPtr<CefDisplay>>& displays,
                                     const CefRect& bounds, bool input_pixel_coords) {
  CefRefPtr<CefDisplay> best;
  int64_t best_overlap = 0;
  // Infinity lets the first display win on its gap, so the result is null only for an empty list.
  double best_gap = std::numeric_limits<double>::infinity();
  for (const CefRefPtr<CefDisplay>& display : displays) {
    const CefRect logical =
        input_pixel_coords ? ToLogical(bounds, display->GetDeviceScaleFactor()) : bounds;
    const int64_t overlap = OverlapArea(logical, display->GetBounds());
    const double gap = GapSquared(logical, display->GetBounds());
    // Gaps count only until some display overlaps; from then on only a larger overlap wins. Strict
    // comparisons keep the earlier display on a tie. A rectangle of size 0 overlaps nothing but
    // has gap 0 to the display it lies in, and so still finds it.
    if (overlap > best_overlap || (best_overlap == 0 && overlap == 0 && gap < best_gap)) {
      best = display;
      best_overlap = overlap;
      best_gap = gap;
    }
  }
  return best;
}

}  // namespace cef_internal
