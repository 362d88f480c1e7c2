#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the option packers write into: the image header with its used-bit map. The image
// builder implements it; the option model does not know the builder.
class ITwHeaderStore {
public:
    virtual ~ITwHeaderStore() = default;

    // Clears the used-bit map; the header keeps its bytes.
    virtual void ResetStoreMask() = 0;
    // Stores value at a place written "address,mask,shift"; problems go to the store's error log.
    virtual void SaveToROM_Store(std::string_view type, std::string_view store, std::int32_t value) = 0;
    // Stores (value AND mask) << shift into the byte, word or dword that mask << shift spans.
    virtual void SaveToROM_StoreNode(std::int32_t address, std::int32_t shift, std::uint32_t value, std::uint64_t mask) = 0;
    // Name of the field being stored; overlap messages end with it.
    virtual void SetStoreLabel(std::string label) = 0;
};
