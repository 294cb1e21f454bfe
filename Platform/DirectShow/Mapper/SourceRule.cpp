/*
 * Tests a file against one source rule, by the bytes at its start or by the end of its path.
 */
#include "Platform/DirectShow/Mapper/SourceRule.h"

#include <algorithm>
#include <cctype>

bool BytePattern::Matches(const std::vector<BYTE>& head) const
{
    // A pattern that reaches past the bytes at hand fails: offset 4 with four value bytes needs a
    // head of at least 8.
    if (value.empty() || End() > head.size())
        return false;
    for (size_t i = 0; i < value.size(); ++i) {
        const BYTE m = mask.empty() ? BYTE{0xFF} : mask[i];
        if ((head[offset + i] & m) != (value[i] & m))
            return false;
    }
    return true;
}

bool SourceRule::MatchesContent(const std::vector<BYTE>& head) const
{
    // all_of is true for an empty list, so without this check a rule with extensions only would
    // claim every file.
    return !patterns.empty() &&
           std::all_of(patterns.begin(), patterns.end(), [&](const BytePattern& p) { return p.Matches(head); });
}

namespace {

std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

bool SourceRule::MatchesExtension(const std::string& path) const
{
    const std::string lower = LowerCase(path);
    return std::any_of(extensions.begin(), extensions.end(), [&](const std::string& ext) {
        const std::string e = LowerCase(ext);
        // The path must be longer than the extension, so a bare ".avi" does not match.
        return !e.empty() && lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
    });
}
