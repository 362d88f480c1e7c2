/*
 * Checks that joining a sample's buffers fails on an empty sample, hands back the very same buffer
 * when there is only one, and otherwise copies the buffers in order into one buffer that replaces
 * them.
 */
#include "resampler/MediaSample.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace drovelsrc;

namespace {

std::shared_ptr<MediaBuffer> BufferOf(const char* text)
{
    // Buffers hold 16 bytes, so texts must be at most 16 characters; no terminator is copied.
    auto buffer = std::make_shared<MediaBuffer>(16);
    std::memcpy(buffer->Data(), text, std::strlen(text));
    buffer->SetCurrentLength(std::strlen(text));
    return buffer;
}

} // namespace

TEST(MediaSampleTest, ContiguousBufferJoinsTheBuffersInOrder)
{
    MediaSample sample;
    std::shared_ptr<MediaBuffer> buffer;
    EXPECT_EQ(sample.ConvertToContiguousBuffer(buffer), status::InvalidArgument);

    const auto first = BufferOf("abc");
    ASSERT_EQ(sample.AddBuffer(first), status::Ok);
    ASSERT_EQ(sample.ConvertToContiguousBuffer(buffer), status::Ok);
    EXPECT_EQ(buffer, first);

    ASSERT_EQ(sample.AddBuffer(BufferOf("defg")), status::Ok);
    ASSERT_EQ(sample.ConvertToContiguousBuffer(buffer), status::Ok);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->Data()), buffer->CurrentLength()), "abcdefg");
    EXPECT_EQ(sample.BufferCount(), 1u);
}
