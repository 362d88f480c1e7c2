/*
 * Implements the bounds-checked members of StrList over a deque, so tokens leave either end
 * without shifting the rest.
 */
#include "core/StrList.h"

#include <algorithm>
#include <stdexcept>

dv::sstr StrList::At(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("StrList::At() index " + std::to_string(index) + " out of range");
    return tokens_[static_cast<std::size_t>(index)];
}

void StrList::Insert(int index, const dv::sstr& token)
{
    if (index < 0 || index > Count())
        throw std::runtime_error("StringList::Insert()");
    tokens_.insert(tokens_.begin() + index, token);
}

dv::sstr StrList::PopFront()
{
    if (tokens_.empty())
        return {};
    // Moved out before pop_front, which destroys the element.
    dv::sstr token = std::move(tokens_.front());
    tokens_.pop_front();
    return token;
}

dv::sstr StrList::PopBack()
{
    if (tokens_.empty())
        return {};
    dv::sstr token = std::move(tokens_.back());
    tokens_.pop_back();
    return token;
}

int StrList::IndexOf(const dv::sstr& token) const
{
    // std::find uses sstr::operator==, so letter case and positions are ignored.
    const auto found = std::find(tokens_.begin(), tokens_.end(), token);
    return found == tokens_.end() ? -1 : static_cast<int>(found - tokens_.begin());
}
