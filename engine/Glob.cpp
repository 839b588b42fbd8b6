#include "engine/Glob.h"

#include <cstdint>
#include <vector>

namespace tw {

namespace {

// Matches pattern positions against path positions once each: a pattern with many
// stars would otherwise take exponential time on a deep path.
class TGlobMatcher {
public:
    TGlobMatcher(std::string_view pattern, std::string_view path)
        : pattern_(pattern), path_(path), known_((pattern.size() + 1) * (path.size() + 1), Unknown)
    {
    }

    bool Match(std::size_t p, std::size_t t)
    {
        std::int8_t& slot = known_[p * (path_.size() + 1) + t];
        if (slot == Unknown)
            slot = Compute(p, t) ? Yes : No;
        return slot == Yes;
    }

private:
    static constexpr std::int8_t Unknown = -1, No = 0, Yes = 1;

    bool Compute(std::size_t p, std::size_t t)
    {
        if (p == pattern_.size())
            return t == path_.size();
        const std::string_view rest = pattern_.substr(p);
        if (rest == "/**" && t == path_.size())
            return true;
        if (rest.starts_with("**/")) {
            // No folder, or any run of whole folder names.
            if (Match(p + 3, t))
                return true;
            for (std::size_t k = t; k < path_.size(); ++k)
                if (path_[k] == '/' && Match(p + 3, k + 1))
                    return true;
            return false;
        }
        if (rest.starts_with("**")) {
            for (std::size_t k = t; k <= path_.size(); ++k)
                if (Match(p + 2, k))
                    return true;
            return false;
        }
        if (rest[0] == '*') {
            for (std::size_t k = t;; ++k) {
                if (Match(p + 1, k))
                    return true;
                if (k == path_.size() || path_[k] == '/')
                    return false;
            }
        }
        if (t == path_.size())
            return false;
        if (rest[0] == '?')
            return path_[t] != '/' && Match(p + 1, t + 1);
        return path_[t] == rest[0] && Match(p + 1, t + 1);
    }

    std::string_view pattern_;
    std::string_view path_;
    std::vector<std::int8_t> known_;
};

} // namespace

TGlob::TGlob(std::string pattern) : pattern_(std::move(pattern))
{
    if (pattern_.starts_with("./"))
        pattern_.erase(0, 2);
    else if (pattern_.starts_with("/"))
        pattern_.erase(0, 1);
    if (pattern_.size() > 1 && pattern_.ends_with("/"))
        pattern_.pop_back();
}

bool TGlob::Matches(std::string_view relativePath) const
{
    return TGlobMatcher(pattern_, relativePath).Match(0, 0);
}

} // namespace tw
