// SPDX-License-Identifier: MIT
#include "kelm/insight/Json.h"

#include "kelm/analysis/Arithmetic.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace kelm
{

std::string ShortestNumber(double value)
{
    if (std::isnan(value))
        Raise(PlatformError::InvalidOperation);
    if (std::isinf(value))
        Raise(PlatformError::Overflow);
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ShortestNumber(long double value)
{
    if (std::isnan(value))
        Raise(PlatformError::InvalidOperation);
    if (std::isinf(value))
        Raise(PlatformError::Overflow);
    return ShortestNumber(ToDouble(value));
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
    const std::string text = ShortestNumber(value);
    BeforeValue();
    text_ += text;
    return *this;
}

JsonWriter& JsonWriter::Number(long double value)
{
    const std::string text = ShortestNumber(value);
    BeforeValue();
    text_ += text;
    return *this;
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
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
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
        default:
            if (byte < 0x20 || byte == 0x7f) {
                static const char digits[] = "0123456789abcdef";
                text_ += "\\u00";
                text_ += digits[byte >> 4];
                text_ += digits[byte & 15];
            } else {
                text_ += c;
            }
        }
    }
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
