// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kelm
{

/// The shortest text that reads back as the same double, with "." (std::to_chars). A value
/// that is not finite raises the arithmetic error ("Floating point overflow" for an
/// infinity, "Invalid floating point operation" for a NaN): no output ever holds one.
std::string ShortestNumber(double value);
/// The value rounded to the nearest double first ("Floating point overflow" beyond range).
std::string ShortestNumber(long double value);

/// Writes one JSON value as UTF-8 text on one line, members separated by ", " and keys by
/// ": ". The caller nests Begin/End calls; a value after Key() belongs to that key.
class JsonWriter
{
public:
    JsonWriter();

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);

    JsonWriter& Number(double value);
    JsonWriter& Number(long double value);
    JsonWriter& Int(long long value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    JsonWriter& String(const QString& text);
    JsonWriter& String(std::string_view utf8);
    /// A value already written as JSON text (one value, no line end).
    JsonWriter& Raw(std::string_view json);

    /// The value, or null when there is none.
    template <typename T> JsonWriter& Optional(const std::optional<T>& value)
    {
        if (!value)
            return Null();
        if constexpr (std::is_same_v<T, bool>)
            return Bool(*value);
        else if constexpr (std::is_integral_v<T>)
            return Int(*value);
        else
            return Number(*value);
    }
    JsonWriter& Numbers(const std::vector<double>& values);
    JsonWriter& Numbers(const std::vector<long double>& values);
    JsonWriter& Ints(const std::vector<int>& values);
    JsonWriter& Strings(const QStringList& values);

    /// Shorthand for Key(key) followed by the value.
    template <typename T> JsonWriter& Member(std::string_view key, const T& value)
    {
        Key(key);
        return Value(value);
    }

    const std::string& Text() const { return text_; }
    /// The text written so far, taken out of the writer, which goes on where it was: a long
    /// document leaves in pieces.
    std::string TakeText()
    {
        std::string taken = std::move(text_);
        text_.clear();
        return taken;
    }
    /// The text with "\n" after it, taken out of the writer (which is then empty).
    std::string TakeLine();

private:
    void BeforeValue();
    /// Room for count more characters at the end of the text, where the caller writes
    /// them; Shrink then cuts the text after the last one written.
    char* Grow(size_t count);
    void Shrink(const char* end);
    JsonWriter& Value(double v) { return Number(v); }
    JsonWriter& Value(long double v) { return Number(v); }
    JsonWriter& Value(int v) { return Int(v); }
    JsonWriter& Value(bool v) { return Bool(v); }
    JsonWriter& Value(const QString& v) { return String(v); }
    JsonWriter& Value(const char* v) { return String(std::string_view(v)); }
    JsonWriter& Value(std::string_view v) { return String(v); }
    template <typename T> JsonWriter& Value(const std::optional<T>& v) { return Optional(v); }
    JsonWriter& Value(const std::vector<double>& v) { return Numbers(v); }
    JsonWriter& Value(const std::vector<long double>& v) { return Numbers(v); }
    JsonWriter& Value(const std::vector<int>& v) { return Ints(v); }
    JsonWriter& Value(const QStringList& v) { return Strings(v); }

    std::string text_;
    /// One entry per open object or array: whether it holds a value yet (1) or not (0).
    std::string hasValue_;
    bool afterKey_ = false;
};

/// object with the members of another object added before its closing brace: {"a": 1} with
/// {"b": 2} gives {"a": 1, "b": 2}. Anything after object's closing brace (its "\n") stays.
std::string WithMembers(const std::string& object, const std::string& members);

} // namespace kelm
