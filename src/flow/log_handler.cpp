/*
 * Applies enableLogs at creation; changing the field later does nothing here.
 */
#include "flow/log_handler.h"

#include "platform/core/log.h"

void MzLogHandler::OnCreate() {
    engine::Log::SetEnabled(enableLogs);
}
