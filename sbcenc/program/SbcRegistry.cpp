#include "sbcenc/program/SbcRegistry.h"

#include "platform/RegistryStore.h"

namespace n6sbc {

std::string ReadRegString(std::string_view name)
{
    return platform::RegistryStore().ReadString(RegistryKey, name).value_or("");
}

void WriteRegString(std::string_view name, std::string_view value)
{
    platform::RegistryStore().WriteString(RegistryKey, name, value);
}

void WriteRegInteger(std::string_view name, std::int32_t value)
{
    platform::RegistryStore().WriteInteger(RegistryKey, name, value);
}

} // namespace n6sbc
