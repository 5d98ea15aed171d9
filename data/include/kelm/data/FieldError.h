// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>

#include <stdexcept>

namespace kelm
{

/// A matrix field that is no number ("'  0,5' is not a valid floating point value"), and,
/// where the field would read with another decimal separator (a file written under another
/// locale), that separator, for a front end to suggest beside the message.
class TFieldError : public std::runtime_error
{
public:
    TFieldError(const QString& message, QChar otherSeparator)
        : std::runtime_error(message.toStdString()), otherSeparator_(otherSeparator)
    {
    }
    /// The separator the field reads with; null where none makes it a number.
    QChar OtherSeparator() const { return otherSeparator_; }

private:
    QChar otherSeparator_;
};

} // namespace kelm
