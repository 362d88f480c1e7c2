#include "platform/PathResolver.h"

#include "platform/ProgramFolder.h"
#include "platform/TextCase.h"

#include <optional>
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

// Calls visit(component) for each "/"-separated component of the text, empty ones included.
template <typename Visit>
void ForEachComponent(const std::string& text, Visit visit)
{
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('/', start), text.size());
        visit(text.substr(start, end - start));
        start = end + 1;
    }
}

bool IsSkipped(const std::string& component)
{
    return component.empty() || component == ".";
}

// The path walked component by component from the root or the base; step(result, component) steps
// into each component.
template <typename Step>
std::filesystem::path Walk(const std::filesystem::path& base, bool absolute, const std::string& text, Step step)
{
    std::filesystem::path result = absolute ? std::filesystem::path("/") : WithoutTrailingSeparator(base);
    ForEachComponent(text, [&](const std::string& component) {
        if (component == "..")
            result = result.parent_path();
        else if (!IsSkipped(component))
            step(result, component);
    });
    return result;
}

// The walk's path with every component as written, spelled as text when that needs no path
// arithmetic (an absolute base without doubled or trailing separators, no ".." in the text);
// none otherwise.
std::optional<std::string> PlainSpelling(const std::filesystem::path& base, bool absolute, const std::string& text)
{
    std::string result = absolute ? "/" : base.native();
    bool plain = !result.empty() && result.front() == '/' && (result.size() == 1 || result.back() != '/')
        && result.find("//") == std::string::npos;
    ForEachComponent(text, [&](const std::string& component) {
        plain = plain && component != "..";
        if (!plain || IsSkipped(component))
            return;
        if (result.back() != '/')
            result += '/';
        result += component;
    });
    return plain ? std::optional(std::move(result)) : std::nullopt;
}

// The walk's path with every component as written.
std::filesystem::path Spelled(const std::filesystem::path& base, bool absolute, const std::string& text)
{
    if (std::optional<std::string> plain = PlainSpelling(base, absolute, text))
        return std::filesystem::path(std::move(*plain));
    return Walk(base, absolute, text, [](std::filesystem::path& folder, const std::string& component) { folder /= component; });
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
    std::filesystem::path spelled = Spelled(base, absolute, text);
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
