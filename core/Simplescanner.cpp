/*
 * Strips line comments, splits text into tokens and reads decimal and hexadecimal numbers. The
 * string-list splitters and Tokenize share SplitAtDelimiters, which drops empty words and emits
 * kept delimiters as tokens of their own. TokenizeExpr walks the text itself, so operators of up
 * to three characters stay whole and each token records its 1-based start column.
 */
#include "core/Simplescanner.h"

#include "core/TextLines.h"
#include "core/Utilities.h"

namespace {

// Any of these ends a word in TokenizeExpr; blanks are dropped and the others become tokens.
constexpr std::string_view kExprSeparators = " \t:,=()+-*/~%^&|<>!$[]";
// Always one-character tokens; the other separators may join the next characters through
// OperatorLength.
constexpr std::string_view kSingleTokens = "$(),:[]~";

bool Contains(std::string_view set, char c)
{
    return set.find(c) != std::string_view::npos;
}

void CutAt(std::string& text, std::string_view marker)
{
    const auto found = text.find(marker);
    if (found != std::string::npos)
        text.erase(found);
}

// Calls emit for every word between delimiters and for every kept delimiter.
template <typename Emit>
void SplitAtDelimiters(std::string_view text, std::string_view delimiters, std::string_view kept, Emit emit)
{
    std::size_t start = 0;
    // Example with delimiters " ," and kept ",": "a, b" emits "a" and "," at the comma, drops the
    // blank, and emits "b" at the last character.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!Contains(delimiters, text[i])) {
            // The final word has no delimiter after it, so it is emitted here; a text ending in a
            // delimiter has nothing pending.
            if (i + 1 == text.size())
                emit(text.substr(start));
            continue;
        }
        if (i > start)
            emit(text.substr(start, i - start));
        if (Contains(kept, text[i]))
            emit(text.substr(i, 1));
        start = i + 1;
    }
}

// The second characters that join an operator character into a two-character operator.
std::string_view OperatorFollowers(char c)
{
    switch (c) {
    case '!':
    case '=':
    case '%':
    case '*':
    case '/':
    case '^':
        return "=";
    case '+': return "=+";
    case '-': return "=-";
    case '&': return "=&";
    case '|': return "=|";
    case '>': return "=>";
    case '<': return "=<";
    default: return "";
    }
}

// Length of the operator token starting at pos: 1, 2 or 3 (">>=", "<<=").
std::size_t OperatorLength(std::string_view text, std::size_t pos)
{
    // Example: in "a>>=1" the '>' at pos 1 is followed by '>', one of its followers, and the pair
    // is a shift followed by '=', giving 3; "!x" gives 1.
    if (pos + 1 >= text.size() || !Contains(OperatorFollowers(text[pos]), text[pos + 1]))
        return 1;
    const std::string_view pair = text.substr(pos, 2);
    const bool shift = pair == ">>" || pair == "<<";
    return shift && pos + 2 < text.size() && text[pos + 2] == '=' ? 3 : 2;
}

void AddExprToken(StrList& list, std::string_view text, std::size_t start, std::size_t length)
{
    dv::sstr token(text.substr(start, length));
    // Columns are 1-based: the character at index 0 is column 1.
    token.SetStartColumn(static_cast<std::int32_t>(start + 1));
    list.Add(token);
}

} // namespace

void StripSemicolonComment(std::string& text)
{
    CutAt(text, ";");
}

void StripSlashComment(std::string& text)
{
    CutAt(text, "//");
}

void StripComments(std::string& text)
{
    // "//" is cut first, then everything from the first ';', so "a;b//c" keeps "a".
    StripSlashComment(text);
    StripSemicolonComment(text);
}

int TokenizeToList(std::string_view text, std::vector<std::string>& list, std::string_view delimiters, std::string_view kept)
{
    list.clear();
    SplitAtDelimiters(text, delimiters, kept, [&](std::string_view token) { list.emplace_back(token); });
    return static_cast<int>(list.size());
}

int CopyStrings(const std::vector<std::string>* source, std::vector<std::string>& destination)
{
    destination.clear();
    if (!source)
        return 0;
    destination = *source;
    return static_cast<int>(source->size());
}

std::string CutHeadToken(std::string& text, std::string_view separator)
{
    // An empty separator is never searched, so the text stays unchanged.
    const auto found = separator.empty() ? std::string::npos : text.find(separator);
    if (found == std::string::npos)
        return {};
    std::string head(TrimText(std::string_view(text).substr(0, found)));
    // Only one character past found is erased: separator "::" on "a::b" gives "a" and leaves ":b".
    text.erase(0, found + 1);
    return head;
}

std::string CutTailToken(std::string& text, std::string_view separators)
{
    // Any one of the separator characters counts: "x, y; z" with ",;" gives "z" and leaves "x, y".
    const auto found = text.find_last_of(separators);
    if (found == std::string::npos)
        return {};
    std::string tail(TrimText(std::string_view(text).substr(found + 1)));
    text.erase(found);
    return tail;
}

std::string JoinStrings(const std::vector<std::string>& list, std::string_view separator)
{
    std::string joined;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += list[i];
    }
    return joined;
}

int Tokenize(const dv::sstr& text, StrList& list, const dv::sstr& separators, const dv::sstr& kept)
{
    list.Clear();
    SplitAtDelimiters(text.Text(), separators.Text(), kept.Text(), [&](std::string_view token) { list.Add(dv::sstr(token)); });
    return list.Count();
}

int TokenizeExpr(const dv::sstr& text, StrList& list)
{
    list.Clear();
    const std::string_view source = text.Text();
    std::size_t start = 0;
    // Example: "x<<=2" gives "x" at column 1, "<<=" at column 2 and "2" at column 5.
    for (std::size_t i = 0; i < source.size();) {
        const char c = source[i];
        if (!Contains(kExprSeparators, c)) {
            if (i + 1 == source.size())
                AddExprToken(list, source, start, i + 1 - start);
            ++i;
            continue;
        }
        if (i > start)
            AddExprToken(list, source, start, i - start);
        std::size_t length = 1;
        if (c != ' ' && c != '\t') {
            length = Contains(kSingleTokens, c) ? 1 : OperatorLength(source, i);
            AddExprToken(list, source, i, length);
        }
        // Skipping the whole operator keeps "<<=" from being read again from its second character.
        i += length;
        start = i;
    }
    return list.Count();
}

bool IsDecimal(const dv::sstr& token)
{
    return IsDecimalText(token.Text());
}

bool IsSignedDecimal(const dv::sstr& token)
{
    std::string_view text = token.Text();
    if (text.starts_with('+') || text.starts_with('-'))
        text.remove_prefix(1);
    return IsDecimalText(text);
}

std::int32_t DecimalOf(const dv::sstr& token)
{
    // Unsigned, so overflow wraps: "4294967296" gives 0.
    std::uint32_t value = 0;
    for (char c : token.Text()) {
        // Any non-digit gives -1; an empty text has no digits and gives 0.
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::int32_t>(value);
}

bool ParseSignedDecimal(const dv::sstr& token, std::int32_t& value)
{
    std::string_view text = token.Text();
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    std::uint32_t accumulated = 0;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        accumulated = accumulated * 10 + static_cast<std::uint32_t>(c - '0');
        // Stored after each digit, so a failure leaves the digits read so far: "-12x" returns
        // false with value 12, the sign not applied.
        value = static_cast<std::int32_t>(accumulated);
    }
    // Negated in unsigned arithmetic: "-12" gives 0u - 12, read back as -12.
    value = static_cast<std::int32_t>(negative ? 0u - accumulated : accumulated);
    return true;
}

std::int32_t ParseHexLiteral(const dv::sstr& token)
{
    return ParseHexNumber(token.Text());
}

std::int32_t NumberOf(const dv::sstr& token)
{
    // Text that is not decimal, such as "0x1F" or "1Fh", goes to the hexadecimal reader.
    return IsDecimal(token) ? DecimalOf(token) : ParseHexLiteral(token);
}

dv::sstr IntToSstr(std::int32_t value)
{
    return dv::sstr(std::string_view(std::to_string(value)));
}
