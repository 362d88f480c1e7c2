#pragma once

#include "core/ITwHeaderStore.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A header store that keeps the packers' calls as lines, in order, each store with the label
// set before it:
//   "reset"
//   "int 0x10,0xFF,0 = 90 (i)"            a store by type, "address,mask,shift" text and value
//   "0x22 mask 0x1 << 3 = 0x1 (D.m)"      a store by address, mask, shift and value
class FakeHeaderStore : public ITwHeaderStore {
public:
    void ResetStoreMask() override { Calls.push_back("reset"); }
    void SaveToROM_Store(std::string_view type, std::string_view store, std::int32_t value) override
    {
        Calls.push_back(std::string(type) + " " + std::string(store) + " = " + std::to_string(value) + Label());
    }
    void SaveToROM_StoreNode(std::int32_t address, std::int32_t shift, std::uint32_t value, std::uint64_t mask) override
    {
        char line[80];
        std::snprintf(line, sizeof line, "0x%02X mask 0x%llX << %d = 0x%X", static_cast<unsigned>(address),
                      static_cast<unsigned long long>(mask), static_cast<int>(shift), static_cast<unsigned>(value));
        Calls.push_back(line + Label());
    }
    void SetStoreLabel(std::string label) override { label_ = std::move(label); }

    std::vector<std::string> Calls;

private:
    std::string Label() const { return " (" + label_ + ")"; }

    std::string label_;
};
