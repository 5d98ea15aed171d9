// SPDX-License-Identifier: MIT
#include "kelm/insight/Json.h"

#include "kelm/analysis/Arithmetic.h"

#include "JsonChars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace kelm
{

namespace
{

/// Appends the shortest text of a finite value, or raises the arithmetic error of its kind.
void AppendShortest(std::string& text, double value)
{
    json::Finite(value);
    char buffer[json::NumberRoom];
    text.append(buffer, json::WriteShortest(buffer, value));
}

/// Whether a JSON string may hold the byte as it is.
bool Plain(unsigned char byte)
{
    return byte >= 0x20 && byte != '"' && byte != '\\' && byte != 0x7f;
}

} // namespace

namespace json
{

// The values last written are remembered by the thread (a judgement's reciprocal, a priority
// written twice, the same figures line after line): to_chars is most of a JSON line's cost.
char* WriteShortest(char* out, double value)
{
    // A whole number below 10^5 (not -0) is its digits: its fixed form is never longer than
    // the exponent form, and to_chars takes the fixed one on a tie.
    if (value > -1e5 && value < 1e5 && value == double(int(value)) &&
        !(value == 0 && std::signbit(value)))
        return std::to_chars(out, out + 8, int(value)).ptr;
    struct Entry {
        std::uint64_t Bits = 0;
        unsigned char Length = 0; ///< 0: empty
        char Text[27];
    };
    thread_local Entry cache[256];
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Entry& entry = cache[(bits * 0x9E3779B97F4A7C15ull) >> 56];
    if (entry.Length == 0 || entry.Bits != bits) {
        const std::to_chars_result result =
            std::to_chars(entry.Text, entry.Text + sizeof entry.Text, value);
        entry.Bits = bits;
        entry.Length = static_cast<unsigned char>(result.ptr - entry.Text);
    }
    // The whole entry, a copy of fixed size (NumberRoom is there), of which Length counts.
    static_assert(sizeof entry.Text <= NumberRoom);
    std::memcpy(out, entry.Text, sizeof entry.Text);
    return out + entry.Length;
}

char* WriteString(char* out, std::string_view utf8)
{
    static const char digits[] = "0123456789abcdef";
    *out++ = '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (Plain(byte)) {
            *out++ = c;
            continue;
        }
        *out++ = '\\';
        switch (c) {
        case '"':
        case '\\':
            *out++ = c;
            break;
        case '\n':
            *out++ = 'n';
            break;
        case '\r':
            *out++ = 'r';
            break;
        case '\t':
            *out++ = 't';
            break;
        default:
            std::memcpy(out, "u00", 3);
            out[3] = digits[byte >> 4];
            out[4] = digits[byte & 15];
            out += 5;
        }
    }
    *out++ = '"';
    return out;
}

char* WriteString(char* out, QStringView text)
{
    const char16_t* in = text.utf16();
    const qsizetype n = text.size();
    // In one pass while every character is plain and below the surrogates (names and goals
    // are); otherwise written again from the start through the UTF-8 bytes, with escapes.
    char* const start = out;
    const auto again = [&] {
        const QByteArray utf8 = text.toUtf8();
        return WriteString(start, std::string_view(utf8.constData(), size_t(utf8.size())));
    };
    *out++ = '"';
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = in[k];
        if (c < 0x80) {
            if (!Plain(static_cast<unsigned char>(c)))
                return again();
            *out++ = char(c);
        } else if (c >= 0xD800) {
            return again();
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    *out++ = '"';
    return out;
}

} // namespace json

JsonWriter::JsonWriter()
{
    text_.reserve(2048);
}

char* JsonWriter::Grow(size_t count)
{
    const size_t size = text_.size();
    text_.resize(size + count);
    return text_.data() + size;
}

void JsonWriter::Shrink(const char* end)
{
    text_.resize(size_t(end - text_.data()));
}

std::string JsonWriter::TakeLine()
{
    text_ += '\n';
    return std::move(text_);
}

std::string ShortestNumber(double value)
{
    std::string text;
    AppendShortest(text, value);
    return text;
}

std::string ShortestNumber(long double value)
{
    return ShortestNumber(json::Finite(value));
}

std::string WithMembers(const std::string& object, const std::string& members)
{
    const size_t close = object.find_last_of('}');
    const size_t open = members.find('{');
    const size_t end = members.find_last_of('}');
    if (close == std::string::npos || open == std::string::npos || end <= open + 1)
        return object;
    return object.substr(0, close) + ", " + members.substr(open + 1, end - open - 1) +
           object.substr(close);
}

void JsonWriter::BeforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasValue_.empty()) {
        if (hasValue_.back() != 0)
            text_ += ", ";
        hasValue_.back() = 1;
    }
}

JsonWriter& JsonWriter::BeginObject()
{
    BeforeValue();
    text_ += '{';
    hasValue_.push_back(0);
    return *this;
}

JsonWriter& JsonWriter::EndObject()
{
    text_ += '}';
    hasValue_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray()
{
    BeforeValue();
    text_ += '[';
    hasValue_.push_back(0);
    return *this;
}

JsonWriter& JsonWriter::EndArray()
{
    text_ += ']';
    hasValue_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key)
{
    bool plain = true;
    for (const char c : key)
        plain = plain && Plain(static_cast<unsigned char>(c));
    if (!plain) {
        String(key);
        text_ += ": ";
        afterKey_ = true;
        return *this;
    }
    BeforeValue();
    char* out = Grow(key.size() + 4);
    *out++ = '"';
    std::memcpy(out, key.data(), key.size());
    out += key.size();
    *out++ = '"';
    *out++ = ':';
    *out++ = ' ';
    Shrink(out);
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::Number(double value)
{
    // Checked before anything is written, so that a refused value leaves no trace.
    if (!std::isfinite(value))
        AppendShortest(text_, value);
    BeforeValue();
    Shrink(json::WriteShortest(Grow(json::NumberRoom), value));
    return *this;
}

JsonWriter& JsonWriter::Number(long double value)
{
    return Number(json::Finite(value));
}

JsonWriter& JsonWriter::Int(long long value)
{
    BeforeValue();
    char* out = Grow(24);
    Shrink(std::to_chars(out, out + 24, value).ptr);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    BeforeValue();
    text_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Raw(std::string_view json)
{
    BeforeValue();
    text_ += json;
    return *this;
}

JsonWriter& JsonWriter::Null()
{
    BeforeValue();
    text_ += "null";
    return *this;
}

JsonWriter& JsonWriter::String(const QString& text)
{
    BeforeValue();
    Shrink(json::WriteString(Grow(json::StringRoom(size_t(text.size()))), text));
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8)
{
    BeforeValue();
    Shrink(json::WriteString(Grow(json::StringRoom(utf8.size())), utf8));
    return *this;
}

JsonWriter& JsonWriter::Numbers(const std::vector<double>& values)
{
    BeginArray();
    for (const double v : values)
        Number(v);
    return EndArray();
}

JsonWriter& JsonWriter::Numbers(const std::vector<long double>& values)
{
    BeginArray();
    for (const long double v : values)
        Number(v);
    return EndArray();
}

JsonWriter& JsonWriter::Ints(const std::vector<int>& values)
{
    BeginArray();
    for (const int v : values)
        Int(v);
    return EndArray();
}

JsonWriter& JsonWriter::Strings(const QStringList& values)
{
    BeginArray();
    for (const QString& v : values)
        String(v);
    return EndArray();
}

} // namespace kelm
