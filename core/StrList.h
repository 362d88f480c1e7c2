#pragma once

#include "core/St.h"

#include <deque>
#include <string>

// An ordered list of tokens, consumed from both ends by the expression engines.
class StrList {
public:
    int Count() const { return static_cast<int>(tokens_.size()); }
    // A copy of the token at the 0-based index; raises std::out_of_range outside the list.
    dv::sstr At(int index) const;
    void Add(const dv::sstr& token) { tokens_.push_back(token); }
    // Inserts before index (Count appends); raises std::runtime_error "StringList::Insert()" outside 0..Count.
    void Insert(int index, const dv::sstr& token);
    // Remove and return an end token; an empty token when the list is empty.
    dv::sstr PopFront();
    dv::sstr PopBack();
    void Clear() { tokens_.clear(); }
    // 0-based index of the first token equal ignoring ASCII case; -1 when none.
    int IndexOf(const dv::sstr& token) const;
    // Always the empty text.
    std::string GetText() const { return {}; }

private:
    std::deque<dv::sstr> tokens_;
};
