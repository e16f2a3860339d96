#ifndef BROWSER_WORK_AREA_H_
#define BROWSER_WORK_AREA_H_

#include <algorithm>

namespace client {

// Shrinks the span [start, start + length) to at most `area_length` and moves it inside
// [area_start, area_start + area_length): to the area's start when it begins before it, to
// its end when it reaches past it.
template <typename T>
void ConstrainSpanToArea(T& start, T& length, T area_start, T area_length) {
  length = std::min(length, area_length);
  if (start < area_start)
    start = area_start;
  else if (start + length >= area_start + area_length)
    start = area_start + area_length - length;
}

}  // namespace client

#endif  // BROWSER_WORK_AREA_H_
