/*
 * Converts between microseconds counted from 1601 and calendar fields, both in UTC, going through
 * Unix seconds. The functions return 1 on success, or 0 with the output left untouched.
 */
#include "include/internal/cef_time.h"

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochOffsetSeconds = 11644473600;
constexpr int64_t kMicrosecondsPerSecond = 1000000;

int64_t FloorDivide(int64_t value, int64_t divisor) {
  // Division truncates toward zero, so a negative remainder needs one less: -1 microsecond gives
  // second -1, not 0, which keeps the millisecond field below at 999 instead of negative. The
  // divisor must be positive.
  return value / divisor - (value % divisor < 0 ? 1 : 0);
}

}  // namespace

int cef_time_from_basetime(const cef_basetime_t from, cef_time_t* to) {
  if (!to)
    return 0;
  const int64_t seconds = FloorDivide(from.val, kMicrosecondsPerSecond);
  const time_t unix_seconds = static_cast<time_t>(seconds - kUnixEpochOffsetSeconds);
  struct tm fields;
  if (!gmtime_r(&unix_seconds, &fields))
    return 0;
  to->year = fields.tm_year + 1900;
  to->month = fields.tm_mon + 1;
  to->day_of_week = fields.tm_wday;
  to->day_of_month = fields.tm_mday;
  to->hour = fields.tm_hour;
  to->minute = fields.tm_min;
  to->second = fields.tm_sec;
  to->millisecond =
      static_cast<int>((from.val - seconds * kMicrosecondsPerSecond) / 1000);
  return 1;
}

int cef_time_to_timet(const cef_time_t* cef_time, time_t* time) {
  // Only month and day are range-checked; timegm carries other excess over, so 31 April becomes 1
  // May.
  if (!cef_time || !time || cef_time->month < 1 || cef_time->month > 12 ||
      cef_time->day_of_month < 1 || cef_time->day_of_month > 31) {
    return 0;
  }
  struct tm fields = {};
  fields.tm_year = cef_time->year - 1900;
  fields.tm_mon = cef_time->month - 1;
  fields.tm_mday = cef_time->day_of_month;
  fields.tm_hour = cef_time->hour;
  fields.tm_min = cef_time->minute;
  fields.tm_sec = cef_time->second;
  *time = timegm(&fields);
  return 1;
}

int cef_time_to_basetime(const cef_time_t* from, cef_basetime_t* to) {
  time_t unix_seconds = 0;
  // A null `from` is rejected inside cef_time_to_timet, so reading its milliseconds below is
  // valid.
  if (!to || !cef_time_to_timet(from, &unix_seconds))
    return 0;
  to->val = (static_cast<int64_t>(unix_seconds) + kUnixEpochOffsetSeconds) *
                kMicrosecondsPerSecond +
            static_cast<int64_t>(from->millisecond) * 1000;
  return 1;
}
