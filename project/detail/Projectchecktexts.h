#pragma once

#include <cstdint>

// The texts and colours of the project check.
namespace ProjectCheckText {

inline constexpr const char* kPerformNotReady = "TProjectTW::PerformCheckRules() not ready !";
inline constexpr const char* kRunNotReady = "TProjectTW::RunRuleCheckers() not ready !";
inline constexpr const char* kAppIdNotFound = "Application ID not found !";
// Message-book key and default.
inline constexpr const char* kAppNotReadyKey = "app_not_ready";
inline constexpr const char* kAppNotReady = "application not selected !";

// Magenta: a rule warning, not counted.
inline constexpr std::uint32_t WarningColour = 0xFF00FF;

} // namespace ProjectCheckText
