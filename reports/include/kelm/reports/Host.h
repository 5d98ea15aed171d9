// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace kelm
{

/// What the commands need of a front end: the open dialog, the busy cursor, the caption,
/// the Save item and the results pane. The window and kelm-cli implement it.
class IHost
{
public:
    virtual ~IHost() = default;

    /// Shows the open dialog for matrix files; nullopt when the user cancels.
    virtual std::optional<QString> ChooseMatrixFile(const QString& title,
                                                    const QString& initialFolder) = 0;
    /// The folder of the program's executable, with a trailing separator.
    virtual QString ProgramFolder() const = 0;
    /// The decimal separator of the user's settings.
    virtual QChar DecimalSeparator() const = 0;

    virtual void SetBusy(bool busy) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void EnableSave() = 0;

    virtual void ClearPane() = 0;
    virtual void AppendLine(const QString& line) = 0;
    /// The update bracket: between Begin and End the pane is not repainted.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

/// Shows the busy cursor for its lifetime.
class BusyCursor
{
public:
    explicit BusyCursor(IHost& host) : host_(host) { host_.SetBusy(true); }
    ~BusyCursor() { host_.SetBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    IHost& host_;
};

/// Keeps the pane's update bracket open for its lifetime, also when an error unwinds.
class UpdateBracket
{
public:
    explicit UpdateBracket(IHost& host) : host_(host) { host_.BeginUpdate(); }
    ~UpdateBracket() { host_.EndUpdate(); }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    IHost& host_;
};

} // namespace kelm
