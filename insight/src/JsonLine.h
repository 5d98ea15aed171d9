// SPDX-License-Identifier: MIT
#pragma once

// One JSON line written straight into its text: the fixed parts as literals with their
// commas and keys, the values between them. For the lines that batch writes by the
// thousand, where JsonWriter's bookkeeping per value would cost as much as the values.

#include "JsonChars.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm::json
{

class JsonLine
{
public:
    /// Written into buffer, from its start. Its characters past the line are left as they
    /// are, so that a buffer kept from line to line is allocated (and filled) only while it
    /// grows.
    explicit JsonLine(std::string& buffer) : text_(buffer)
    {
        if (text_.size() < 4096)
            text_.resize(4096);
    }

    /// Characters as they are: punctuation, keys with their quotes.
    template <size_t N> JsonLine& operator<<(const char (&literal)[N])
    {
        std::memcpy(Room(N - 1), literal, N - 1);
        size_ += N - 1;
        return *this;
    }
    JsonLine& Raw(std::string_view text)
    {
        std::memcpy(Room(text.size()), text.data(), text.size());
        size_ += text.size();
        return *this;
    }
    JsonLine& Number(double value)
    {
        const double finite = Finite(value);
        return End(WriteShortest(Room(NumberRoom), finite));
    }
    JsonLine& Number(long double value) { return Number(Finite(value)); }
    JsonLine& Int(long long value)
    {
        char* out = Room(24);
        return End(std::to_chars(out, out + 24, value).ptr);
    }
    JsonLine& Bool(bool value) { return value ? *this << "true" : *this << "false"; }
    JsonLine& String(const QString& text)
    {
        return End(WriteString(Room(StringRoom(size_t(text.size()))), text));
    }
    JsonLine& String(std::string_view utf8)
    {
        return End(WriteString(Room(StringRoom(utf8.size())), utf8));
    }
    /// The value, or null.
    JsonLine& Optional(const std::optional<long double>& value)
    {
        return value ? Number(*value) : *this << "null";
    }
    /// The values as an array.
    template <typename T> JsonLine& Numbers(const std::vector<T>& values)
    {
        *this << "[";
        for (size_t k = 0; k < values.size(); ++k) {
            if (k > 0)
                *this << ", ";
            Number(values[k]);
        }
        return *this << "]";
    }

    /// The text with "\n" after it, in the buffer: valid until the buffer next changes.
    std::string_view Finish()
    {
        *this << "\n";
        return {text_.data(), size_};
    }

private:
    /// Where the next count characters go, with room made for them.
    char* Room(size_t count)
    {
        if (size_ + count > text_.size()) [[unlikely]]
            Grow(count);
        return text_.data() + size_;
    }
    void Grow(size_t count) { text_.resize(std::max(2 * text_.size(), size_ + count)); }
    JsonLine& End(const char* end)
    {
        size_ = size_t(end - text_.data());
        return *this;
    }

    std::string& text_;
    size_t size_ = 0;
};

} // namespace kelm::json
