#include "platform/PathResolver.h"

#include "platform/ProgramFolder.h"
#include "platform/TextCase.h"

#include <string>

namespace platform {
namespace {

// The entry of folder whose name equals component ignoring case; the exact name wins.
std::filesystem::path MatchComponent(const std::filesystem::path& folder, const std::string& component)
{
    std::error_code error;
    const auto exact = folder / component;
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, error)))
        return exact;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (SameTextIgnoreCase(it->path().filename().string(), component))
            return it->path();
    }
    return exact;
}

// The folder without trailing separators, so that ".." leaves it rather than stepping off its empty last component.
std::filesystem::path WithoutTrailingSeparator(std::filesystem::path folder)
{
    while (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path();
    return folder;
}

// The path walked component by component from the root or the base; step(result, component) steps
// into each component.
template <typename Step>
std::filesystem::path Walk(const std::filesystem::path& base, bool absolute, const std::string& text, Step step)
{
    std::filesystem::path result = absolute ? std::filesystem::path("/") : WithoutTrailingSeparator(base);
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('/', start), text.size());
        const std::string component = text.substr(start, end - start);
        if (component == "..")
            result = result.parent_path();
        else if (!component.empty() && component != ".")
            step(result, component);
        start = end + 1;
    }
    return result;
}

} // namespace

// A path that exists as spelled resolves to itself (each of its folders exists by its exact name,
// which the walk prefers), so one look at it spares the walk's look at every folder.
std::filesystem::path ResolvePathFrom(const std::filesystem::path& base, std::string_view path)
{
    const bool absolute = !path.empty() && path.front() == '/';
    std::string text(path);
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    // Appended in place: a copy of the path per component would copy all its components.
    std::filesystem::path spelled = Walk(base, absolute, text, [](std::filesystem::path& folder, const std::string& component) {
        folder /= component;
    });
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(spelled, error)))
        return spelled;
    return Walk(base, absolute, text, [](std::filesystem::path& folder, const std::string& component) {
        folder = MatchComponent(folder, component);
    });
}

std::filesystem::path ResolvePath(std::string_view path)
{
    return ResolvePathFrom(ProgramFolder(), path);
}

} // namespace platform
