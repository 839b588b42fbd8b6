// SPDX-License-Identifier: GPL-3.0-or-later
// Reading JSON documents, such as an earlier report given as a baseline.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tw::reports {

struct TJsonMember;

struct TJsonValue {
    enum class TKind { Null, Bool, Number, String, Array, Object };

    TKind Kind = TKind::Null;
    bool Bool = false;
    double Number = 0;
    std::string Text;                 // a string's bytes, escapes decoded
    std::vector<TJsonValue> Items;    // an array's elements
    std::vector<TJsonMember> Members; // an object's members in document order

    // The member named Key of an object (the last one when the name repeats), or null.
    const TJsonValue* Find(std::string_view key) const;
};

struct TJsonMember {
    std::string Name;
    TJsonValue Value;
};

// A document that is not JSON; the message says where ("line 3, column 7: ...").
class TJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a whole document (RFC 8259). String escapes of UTF-16 surrogate pairs become
// UTF-8; a lone \udc80..\udcff becomes the byte it stands for, as JsonString writes a
// byte that is not UTF-8, so file names come back as the bytes they were. Throws TJsonError.
TJsonValue ParseJson(std::string_view text);

} // namespace tw::reports
