#include "ui/RtfReader.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

struct TGroupState {
    QTextCharFormat Format;
    bool Skip = false;
    int UnicodeSkip = 1;
};

// Bytes of a code page as UTF-16, through iconv; undecodable bytes become U+FFFD.
QString DecodeCodePage(const std::string& bytes, int codePage)
{
    // Code page 65001 is opened under iconv's "UTF-8" name, and any other number becomes "CP" plus
    // the number, e.g. 1252 gives "CP1252".
    constexpr int Utf8CodePage = 65001;
    const std::string name = codePage == Utf8CodePage ? "UTF-8" : "CP" + std::to_string(codePage);
    iconv_t converter = iconv_open("UTF-8", name.c_str());
    // A code page that iconv cannot open falls back to CP1252.
    if (converter == reinterpret_cast<iconv_t>(-1))
        converter = iconv_open("UTF-8", "CP1252");
    // Four output bytes per input byte, the longest UTF-8 sequence, plus a little slack.
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outAt = out.data();
    size_t outLeft = out.size();
    // iconv converts until it meets a byte it cannot decode; that byte is stepped over, U+FFFD's
    // three UTF-8 bytes are written, and conversion resumes; e.g. UTF-8 input 'a', 0xFF, 'b'
    // yields "a", U+FFFD, "b".
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &outAt, &outLeft) != static_cast<size_t>(-1))
            break;
        ++in;
        --inLeft;
        for (char c : std::string("\xEF\xBF\xBD")) {
            *outAt++ = c;
            --outLeft;
        }
    }
    iconv_close(converter);
    // outLeft counts the bytes never written, so this cuts the buffer to the converted text.
    out.resize(out.size() - outLeft);
    return QString::fromStdString(out);
}

class TRtfParser {
public:
    // The cursor starts at the start of the document, which ReadRtf has just cleared.
    TRtfParser(std::string_view rtf, QTextDocument& document) : rtf_(rtf), cursor_(&document) {}

    void Run()
    {
        // Bare CR and LF are RTF source formatting and are dropped; the final Flush writes text
        // still pending after the last group.
        while (at_ < rtf_.size()) {
            const char c = rtf_[at_++];
            if (c == '{')
                OpenGroup();
            else if (c == '}')
                CloseGroup();
            else if (c == '\\')
                ControlSequence();
            else if (c != '\r' && c != '\n')
                Byte(c);
        }
        Flush();
    }

private:
    // The stack is never empty, because it starts with one state and CloseGroup never pops the
    // last one; an unbalanced '}' therefore leaves the root state in place.
    TGroupState& State() { return stack_.back(); }

    void OpenGroup()
    {
        // Text gathered so far belongs to the outer group's format, so it is written before the
        // copy is pushed.
        Flush();
        stack_.push_back(stack_.back());
    }

    void CloseGroup()
    {
        Flush();
        // Closing a skipped group while in the colour table ends colour-table mode, so later ';'
        // characters are text again.
        if (stack_.back().Skip && colourTable_)
            colourTable_ = false;
        if (stack_.size() > 1)
            stack_.pop_back();
    }

    void Byte(char c)
    {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        // A ';' closes one table entry with the components read since the last one, then resets
        // them; "\red255\green0\blue0;" adds red, and the table's leading bare ';' adds black as
        // entry 0.
        if (colourTable_ && c == ';') {
            colours_.push_back(QColor(red_, green_, blue_));
            red_ = green_ = blue_ = 0;
            return;
        }
        // Bytes inside skipped destinations are discarded.
        if (!State().Skip)
            bytes_ += c;
    }

    void Unicode(int value)
    {
        if (State().Skip)
            return;
        Decode();
        const bool valid = value >= -32768 && value <= 65535;
        text_ += valid ? QChar(static_cast<char16_t>(value < 0 ? value + 65536 : value)) : QChar(QChar::ReplacementCharacter);
        pendingSkip_ = State().UnicodeSkip;
    }

    void Decode()
    {
        // Pending bytes are decoded as one run, so a multi-byte character split over several \'hh
        // escapes stays whole.
        if (bytes_.empty())
            return;
        text_ += DecodeCodePage(bytes_, codePage_);
        bytes_.clear();
    }

    void Flush()
    {
        Decode();
        // Text is inserted with the format of the group that is current when it is flushed.
        if (!text_.isEmpty())
            cursor_.insertText(text_, State().Format);
        text_.clear();
    }

    void ControlSequence()
    {
        // A backslash at the very end of the input is ignored.
        if (at_ >= rtf_.size())
            return;
        const char c = rtf_[at_];
        // A non-letter after the backslash is a one-character control symbol with no parameter.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++at_;
            ControlSymbol(c);
            return;
        }
        std::string word;
        while (at_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[at_])))
            word += rtf_[at_++];
        std::string digits;
        // The parameter is an optional '-' plus digits, capped at ten characters so stoll cannot
        // overflow, then clamped to int; "9999999999" becomes 2147483647.
        if (at_ < rtf_.size() && (rtf_[at_] == '-' || std::isdigit(static_cast<unsigned char>(rtf_[at_]))))
            digits += rtf_[at_++];
        while (at_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[at_])) && digits.size() < 10)
            digits += rtf_[at_++];
        // One space after a control word is its delimiter and is consumed with it.
        if (at_ < rtf_.size() && rtf_[at_] == ' ')
            ++at_;
        // With no digits, or only '-', the value defaults to 1 and hasNumber is false, so "\b" and
        // "\b1" both switch on while "\b0" switches off.
        const bool hasNumber = !digits.empty() && digits != "-";
        const long long number = hasNumber ? std::clamp(std::stoll(digits), -2147483647LL, 2147483647LL) : 1;
        ControlWord(word, static_cast<int>(number), hasNumber);
    }

    void ControlSymbol(char c)
    {
        if (c == '\'') {
            // \'hh always consumes up to two characters, but only two hex digits produce a byte;
            // anything else is dropped.
            const std::string hex(rtf_.substr(at_, 2));
            at_ += hex.size();
            if (hex.size() == 2 && std::isxdigit(static_cast<unsigned char>(hex[0])) && std::isxdigit(static_cast<unsigned char>(hex[1])))
                Byte(static_cast<char>(std::stoi(hex, nullptr, 16)));
        } else if (c == '*') {
            // \* marks the rest of the group as an unknown destination to be skipped.
            State().Skip = true;
        } else if (c == '~') {
            // \~ is a non-breaking space.
            Unicode(0xA0);
        } else if (c == '\n' || c == '\r') {
            // A backslash before a line break starts a paragraph.
            Paragraph();
        } else if (c == '\\' || c == '{' || c == '}') {
            // Escaped backslash and braces become literal bytes.
            Byte(c);
        }
    }

    void Paragraph()
    {
        // Paragraph marks inside skipped destinations are ignored.
        if (State().Skip)
            return;
        Flush();
        cursor_.insertBlock();
    }

    void Text(QChar c)
    {
        if (State().Skip)
            return;
        Decode();
        text_ += c;
    }

    void ControlWord(const std::string& word, int n, bool hasNumber)
    {
        // These destinations hold no body text, so the current group is skipped up to its closing
        // brace.
        static const std::vector<std::string> skipped = {"fonttbl", "stylesheet", "info", "pict", "object", "header", "footer",
            "headerl", "headerr", "footerl", "footerr", "listtable", "listoverridetable", "themedata", "xmlnstbl"};
        for (const std::string& destination : skipped) {
            if (word == destination) {
                State().Skip = true;
                return;
            }
        }
        // The flush comes first so earlier text keeps its format; Skip keeps the table's ';' and
        // names out of the text.
        if (word == "colortbl") {
            Flush();
            State().Skip = true;
            colourTable_ = true;
            return;
        }
        // Inside the table, only the colour components count and every other word is ignored.
        if (colourTable_) {
            if (word == "red")
                red_ = n;
            else if (word == "green")
                green_ = n;
            else if (word == "blue")
                blue_ = n;
            return;
        }
        if (word == "par")
            return Paragraph();
        if (word == "line")
            return Text(QChar::LineSeparator);
        if (word == "tab")
            return Text('\t');
        if (word == "u")
            return Unicode(n);
        if (word == "uc") {
            State().UnicodeSkip = n;
            return;
        }
        if (word == "ansicpg") {
            codePage_ = n;
            return;
        }
        // Text before a format change is written with the old format.
        Flush();
        QTextCharFormat& format = State().Format;
        const bool on = !hasNumber || n != 0;
        // \fs counts half-points, so \fs24 sets 12 pt; zero or negative sizes are ignored.
        if (word == "b")
            format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (word == "i")
            format.setFontItalic(on);
        else if (word == "ul")
            format.setFontUnderline(on);
        else if (word == "ulnone")
            format.setFontUnderline(false);
        else if (word == "plain")
            format = QTextCharFormat();
        else if (word == "fs" && n > 0)
            format.setFontPointSize(n / 2.0);
        else if (word == "cf")
            SetColour(format, n);
    }

    // Indexes refer to table order, so \cf2 picks the second colour after the auto entry; an
    // out-of-range index also returns to the default colour.
    void SetColour(QTextCharFormat& format, int index)
    {
        // Entry 0 is the "auto" colour before the first ";" of the table.
        if (index <= 0 || index >= static_cast<int>(colours_.size())) {
            format.clearForeground();
            return;
        }
        format.setForeground(colours_[static_cast<size_t>(index)]);
    }

    // A view of the caller's text, which must outlive the parser; ReadRtf keeps it alive for the
    // whole Run.
    std::string_view rtf_;
    size_t at_ = 0;
    QTextCursor cursor_;
    std::vector<TGroupState> stack_{TGroupState()};
    std::string bytes_;
    QString text_;
    int codePage_ = 1252;
    int pendingSkip_ = 0;
    bool colourTable_ = false;
    std::vector<QColor> colours_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
};

} // namespace

// Any previous content of the document is replaced.
void ReadRtf(std::string_view rtf, QTextDocument& document)
{
    document.clear();
    TRtfParser(rtf, document).Run();
}
