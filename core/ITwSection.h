#pragma once

#include <cstdint>
#include <string>

// What the option model reads of a sound file entry of the project.
class ITwSection {
public:
    virtual ~ITwSection() = default;

    // The entry's file path, with or without folder.
    virtual std::string GetFileName() const = 0;
    // The byte address of the entry's coded data in the flash image, set by the image layout.
    virtual std::int32_t GetImageAddress() const = 0;
};
