// SPDX-License-Identifier: MIT
#include "kelm/insight/Json.h"

#include "kelm/analysis/Arithmetic.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace kelm
{

namespace
{

/// Appends the shortest text of a finite value, or raises the arithmetic error of its kind.
void AppendShortest(std::string& text, double value)
{
    if (std::isnan(value))
        Raise(PlatformError::InvalidOperation);
    if (std::isinf(value))
        Raise(PlatformError::Overflow);
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

double Checked(long double value)
{
    if (std::isnan(value))
        Raise(PlatformError::InvalidOperation);
    if (std::isinf(value))
        Raise(PlatformError::Overflow);
    return ToDouble(value);
}

/// Whether a JSON string may hold the byte as it is.
bool Plain(unsigned char byte)
{
    return byte >= 0x20 && byte != '"' && byte != '\\' && byte != 0x7f;
}

} // namespace

std::string ShortestNumber(double value)
{
    std::string text;
    AppendShortest(text, value);
    return text;
}

std::string ShortestNumber(long double value)
{
    return ShortestNumber(Checked(value));
}

void JsonWriter::BeforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasValue_.empty()) {
        if (hasValue_.back())
            text_ += ", ";
        hasValue_.back() = true;
    }
}

JsonWriter& JsonWriter::BeginObject()
{
    BeforeValue();
    text_ += '{';
    hasValue_.push_back(false);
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
    hasValue_.push_back(false);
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
    String(key);
    text_ += ": ";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::Number(double value)
{
    // Checked before anything is written, so that a refused value leaves no trace.
    char buffer[32];
    if (!std::isfinite(value))
        AppendShortest(text_, value);
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    BeforeValue();
    text_.append(buffer, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::Number(long double value)
{
    return Number(Checked(value));
}

JsonWriter& JsonWriter::Int(long long value)
{
    BeforeValue();
    text_ += std::to_string(value);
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
    const QByteArray utf8 = text.toUtf8();
    return String(std::string_view(utf8.constData(), size_t(utf8.size())));
}

JsonWriter& JsonWriter::String(std::string_view utf8)
{
    BeforeValue();
    text_ += '"';
    size_t plainFrom = 0;
    for (size_t k = 0; k < utf8.size(); ++k) {
        const char c = utf8[k];
        const auto byte = static_cast<unsigned char>(c);
        if (Plain(byte))
            continue;
        text_.append(utf8.data() + plainFrom, k - plainFrom);
        plainFrom = k + 1;
        switch (c) {
        case '"':
            text_ += "\\\"";
            break;
        case '\\':
            text_ += "\\\\";
            break;
        case '\n':
            text_ += "\\n";
            break;
        case '\r':
            text_ += "\\r";
            break;
        case '\t':
            text_ += "\\t";
            break;
        default: {
            static const char digits[] = "0123456789abcdef";
            text_ += "\\u00";
            text_ += digits[byte >> 4];
            text_ += digits[byte & 15];
        }
        }
    }
    text_.append(utf8.data() + plainFrom, utf8.size() - plainFrom);
    text_ += '"';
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

} // namespace kelm
