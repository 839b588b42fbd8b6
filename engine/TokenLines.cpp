// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TokenLines.h"

namespace tw {

void TTokenLine::Begin(std::vector<std::uint32_t>* idents, TIdentifierNames* names)
{
    idents_ = idents;
    names_ = names;
    // Only the per-line state is reset here; the form stays as the constructor set it.
    exact_ = 0;
    shape_ = 0;
    tokens_ = 0;
}

void TTokenLine::Add(const TToken& token)
{
    ++tokens_;
    const auto kind = static_cast<std::uint64_t>(token.Kind) + 1;
    const bool literal = token.Kind == TTokenKind::Number || token.Kind == TTokenKind::String;
    // With IgnoreLiterals a literal adds only its kind, so "1" and "2" give the same Exact.
    // Otherwise the kind sits in the upper 32 bits and the hash in the lower ones.
    const std::uint64_t value = (form_.IgnoreLiterals && literal) ? kind : (kind << 32) | token.Hash;
    exact_ = Mix(exact_, value);
    // An identifier adds only its kind to Shape, while Exact still mixes in its hash. The hashes
    // are kept in order for the renaming check.
    if (form_.IgnoreIdentifiers && token.Kind == TTokenKind::Identifier) {
        shape_ = Mix(shape_, kind);
        if (idents_)
            idents_->push_back(token.Hash);
        if (names_) {
            std::string_view name = token.Text;
            if (!name.empty() && name.front() == '&')
                name.remove_prefix(1);
            names_->Note(token.Hash, name);
        }
    } else {
        shape_ = Mix(shape_, value);
    }
}

} // namespace tw
