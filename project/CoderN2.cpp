/*
 * Writes the N2 output. The header gets the counts, the 24-bit table addresses, the option bytes,
 * the module's word sum, and one configuration byte and one sentence byte per pin. ComposeImage_N2
 * puts the module, its reset bit and that image into one file for the transform. It relies on the
 * layout and the word sum of a check pass.
 */
#include "project/Coder.h"

#include "core/Largefile.h"
#include "project/Lib_n2kw8re.h"
#include "project/Projecttw.h"
#include "project/detail/CoderBytes.h"
#include "project/detail/CoderTexts.h"

using CoderBytes::PutLE;

namespace {

constexpr std::int64_t kResetByte = 2046;
constexpr std::uint8_t kResetBit = 0x10;

} // namespace

int TCoder::Write_Header_N2()
{
    n2Header_.fill(0);
    PutLE(n2Header_, 0, 2, static_cast<std::uint32_t>(layout_.Sentences));
    PutLE(n2Header_, 2, 2, static_cast<std::uint32_t>(layout_.Voices));
    PutLE(n2Header_, 4, 4, static_cast<std::uint32_t>(layout_.GroupPtrs) & 0xFFFFFF);
    PutLE(n2Header_, 8, 4, static_cast<std::uint32_t>(layout_.SectPtrs) & 0xFFFFFF);
    for (int i = 0; i < 3; ++i)
        n2Header_[static_cast<std::size_t>(12 + i)] = project_->GetOptSet(i);
    // One bit, chosen by the low 3 bits of option set 3: a value of 5 gives 0x20.
    n2Header_[15] = static_cast<std::uint8_t>(1u << (project_->GetOptSet(3) & 7));
    PutLE(n2Header_, 28, 4, wordSum_);
    for (int pin = 0; pin < TProjectTW::PinCount; ++pin) {
        n2Header_[static_cast<std::size_t>(32 + pin)] = static_cast<std::uint8_t>(project_->PinConfig[static_cast<std::size_t>(pin)]);
        n2Header_[static_cast<std::size_t>(40 + pin)] =
            static_cast<std::uint8_t>(project_->PinSentenceIndex()[static_cast<std::size_t>(pin)]);
    }
    image_->Write(n2Header_.data(), N2HeaderSize);
    // writePos_ is a chip address; tailCount_ counts the bytes written after the module.
    writePos_ = layout_.ModuleEnd + N2HeaderSize;
    tailCount_ = N2HeaderSize;
    return 0;
}

void TCoder::ComposeImage_N2(TLargeFile& output)
{
    layoutLog_.Clear();
    image_ = std::make_unique<TLargeFile>(false);
    Write_Header();
    Write_GroupPtr();
    Write_SectionPtr();
    Write_Groups();
    Write_Sections();

    const std::vector<std::uint8_t>& module = project_->AppImage;
    output.Open();
    output.SetLength(0);
    output.Write(module.data(), static_cast<std::int32_t>(module.size()));
    // Only the reset bit changes: it is cleared for an external reset and set otherwise.
    const std::uint8_t reset = output.GetByte(kResetByte) & static_cast<std::uint8_t>(~kResetBit);
    output.SetByte(project_->ExtReset ? reset : static_cast<std::uint8_t>(reset | kResetBit), kResetByte);
    output.SetPosition(layout_.ModuleEnd);
    output.CopyFrom(*image_);
    image_.reset();
}

int TCoder::GenerateROM_N2()
{
    TLargeFile output(false);
    ComposeImage_N2(output);
    TLib_8Re transform;
    if (transform.Transform(output, ImagePath) != 0)
        return Report(CoderText::kTransformFailed);
    TakeCheckSum();
    return 0;
}
