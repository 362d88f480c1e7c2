#pragma once

#include "core/ITwHeaderStore.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The image builder. So far it holds the N6 header that option values are packed into:
// each store writes a bit field at a byte offset and marks its bits in a used-bit map,
// so two options claiming the same bits are reported.
class TCoder : public ITwHeaderStore {
public:
    static constexpr int N6HeaderSize = 268;
    using N6Header = std::array<std::uint8_t, N6HeaderSize>;

    TCoder();

    // Clears the used-bit map; the header keeps its bytes.
    void ResetStoreMask() override;
    // Stores value at a place written "address,mask,shift"; the type text is not used.
    void SaveToROM_Store(std::string_view type, std::string_view store, std::int32_t value) override;
    // Stores (value AND mask) << shift into the byte, word or dword that mask << shift spans.
    void SaveToROM_StoreNode(std::int32_t address, std::int32_t shift, std::uint32_t value, std::uint64_t mask) override;

    // Name of the field being stored, set by the packers; the overlap messages end with it.
    void SetStoreLabel(std::string label) override { storeLabel_ = std::move(label); }
    const std::string& StoreLabel() const { return storeLabel_; }

    const N6Header& Header() const { return header_; }
    const N6Header& StoreMask() const { return storeMask_; }
    const std::string& LastError() const { return lastError_; }
    // Checksum and MD5 of the last image this build wrote; empty before.
    const std::string& CheckSumText() const { return checkSumText_; }
    const std::string& Md5Text() const { return md5Text_; }
    // One line per store error; the header writer counts each as a build error.
    const std::vector<std::string>& StoreErrorLog() const { return storeErrorLog_; }
    void ClearStoreErrorLog() { storeErrorLog_.clear(); }

private:
    void StoreError(std::string message);
    int FieldWidth(std::uint64_t fieldMask) const;

    N6Header header_{};
    N6Header storeMask_{};
    std::string storeLabel_;
    std::string lastError_;
    std::string checkSumText_;
    std::string md5Text_;
    std::vector<std::string> storeErrorLog_;
};
