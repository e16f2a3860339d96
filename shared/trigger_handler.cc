/*
 * Gives the class's static logger its one definition, made before main runs.
 */
#include "shared/trigger_handler.h"

log4cxx::LoggerPtr TriggerHandler::logger = log4cxx::Logger::getLogger("com.vek.kx.TriggerHandler");
