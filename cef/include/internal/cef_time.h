#ifndef CEF_INCLUDE_INTERNAL_CEF_TIME_H_
#define CEF_INCLUDE_INTERNAL_CEF_TIME_H_

#include <cstdint>
#include <ctime>

// A point in time: microseconds since 1601-01-01 00:00:00 UTC.
typedef struct {
  int64_t val;
} cef_basetime_t;

// A point in time split into its UTC calendar fields.
typedef struct {
  int year;          // four digits, for example 2024
  int month;         // 1 (January) to 12
  int day_of_week;   // 0 (Sunday) to 6
  int day_of_month;  // 1 to 31
  int hour;          // 0 to 23
  int minute;        // 0 to 59
  int second;        // 0 to 59 (60 for a leap second)
  int millisecond;   // 0 to 999
} cef_time_t;

// Splits `from` into `to`; 0 when it cannot be represented, else 1. Any thread.
int cef_time_from_basetime(const cef_basetime_t from, cef_time_t* to);
// The seconds since 1970-01-01 00:00:00 UTC of `cef_time` into `time`; 0 when the fields do
// not make a time, else 1. Any thread.
int cef_time_to_timet(const cef_time_t* cef_time, time_t* time);
// The base time of `from`; 0 when the fields do not make a time, else 1. Any thread.
int cef_time_to_basetime(const cef_time_t* from, cef_basetime_t* to);

// A base time as a value; 0 (1601-01-01) by default.
struct CefBaseTime : public cef_basetime_t {
  CefBaseTime() : cef_basetime_t{0} {}
  CefBaseTime(const cef_basetime_t& value) : cef_basetime_t(value) {}  // NOLINT
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_TIME_H_
