#pragma once

#include <cstdint>
#include <string_view>

// The project flags that conditions may name ("project.bSupMP3"). The project installs itself
// as the source at start-up; the expression engines ask it without knowing the project.
class TProjectFlagSource {
public:
    virtual ~TProjectFlagSource() = default;
    // True with the flag's value for a known flag name; false, value untouched, otherwise.
    virtual bool GetProjectFlag(std::string_view name, std::int32_t& value) const = 0;
};

// The installed source, or null before the project exists.
const TProjectFlagSource* GetProjectFlagSource();
void SetProjectFlagSource(const TProjectFlagSource* source);

// Asks the installed source; false when there is none.
bool ReadProjectFlag(std::string_view name, std::int32_t& value);
