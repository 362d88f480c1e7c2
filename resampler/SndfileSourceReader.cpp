/*
 * Reads sound files through libsndfile, loaded at run time and passed to FloatSourceReader as
 * float frames. SndfileApi resolves four functions on the first Get and caches the outcome,
 * failure included. Open gives the reader its SNDFILE handle, and the destructor closes it.
 */
#include "resampler/SndfileSourceReader.h"

#include <dlfcn.h>

#include <filesystem>

namespace drovelsrc {

// libsndfile, loaded the first time a file needs it: most of what it brings along at start-up
// is codecs a plain WAVE does not use.
struct SndfileApi {
    decltype(&sf_open) open = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_readf_float) readFloat = nullptr;
    decltype(&sf_error) error = nullptr;

    // None when the library or one of its functions is missing.
    static const SndfileApi* Get()
    {
        // A function-local static is built once, even across threads, so a failed load stays
        // cached as none and is never retried.
        static const std::optional<SndfileApi> api = Load();
        return api ? &*api : nullptr;
    }

private:
    static std::optional<SndfileApi> Load()
    {
        // RTLD_NOW resolves every symbol at load time, so a broken library fails here and not at
        // its first call.
        void* library = ::dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return std::nullopt;
        SndfileApi api;
        Bind(library, "sf_open", api.open);
        Bind(library, "sf_close", api.close);
        Bind(library, "sf_readf_float", api.readFloat);
        Bind(library, "sf_error", api.error);
        // If any one function is missing, the whole API is none, so callers check only the pointer
        // Get returns.
        if (!api.open || !api.close || !api.readFloat || !api.error)
            return std::nullopt;
        return api;
    }

    template <typename Function>
    static void Bind(void* library, const char* name, Function& function)
    {
        // dlsym gives null for a missing name, which leaves the member null for the check in Load.
        function = reinterpret_cast<Function>(::dlsym(library, name));
    }
};

SndfileSourceReader::SndfileSourceReader(const SndfileApi& api, SNDFILE* file, const SF_INFO& info)
    : FloatSourceReader(static_cast<std::uint32_t>(info.channels), static_cast<std::uint32_t>(info.samplerate),
                        info.frames),
      api_(api), file_(file)
{
}

SndfileSourceReader::~SndfileSourceReader()
{
    api_.close(file_);
}

MediaStatus SndfileSourceReader::Open(const std::string& path, std::unique_ptr<SourceReader>& reader)
{
    const SndfileApi* api = SndfileApi::Get();
    if (api == nullptr)
        return status::Fail;
    SF_INFO info{};
    SNDFILE* file = api->open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        std::error_code error;
        // A null handle does not say why the open failed, so whether the file exists picks the
        // status. The error_code overload keeps exists from throwing, and an error there counts as
        // not found.
        return std::filesystem::exists(path, error) ? status::UnsupportedFormat : status::FileNotFound;
    }
    // The constructor casts both counts to unsigned, so zero or negative values must be refused
    // before it runs.
    if (info.channels <= 0 || info.samplerate <= 0) {
        api->close(file);
        return status::UnsupportedFormat;
    }
    // From here the reader owns the handle and closes it in its destructor.
    reader.reset(new SndfileSourceReader(*api, file, info));
    return status::Ok;
}

std::optional<std::int64_t> SndfileSourceReader::ReadFrames(float* out, std::int64_t count)
{
    // count is in frames, so out must hold count times channels floats.
    const sf_count_t frames = api_.readFloat(file_, out, count);
    // A short count with no error set is simply the end of the file.
    if (api_.error(file_) != SF_ERR_NO_ERROR)
        return std::nullopt;
    return frames;
}

} // namespace drovelsrc
