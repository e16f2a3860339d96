#ifndef SHARED_TRIGGER_HANDLER_H_
#define SHARED_TRIGGER_HANDLER_H_

#include <log4cxx/logger.h>

// The trigger handler's named logger; no line is written through it.
class TriggerHandler {
 public:
  // "com.vek.kx.TriggerHandler", fetched when the program's static data is initialised.
  static log4cxx::LoggerPtr logger;
};

#endif  // SHARED_TRIGGER_HANDLER_H_
