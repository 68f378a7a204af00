// Trace lines of the ad service, the cloud store and the game service arrive here and go no further.
#include "platform/log_wrapper.h"

void LogWrapper::Log(std::string_view) {}
void LogWrapper::Log(std::chrono::system_clock::time_point) {}
void LogWrapper::LogError(std::string_view) {}
