// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace kelm
{

/// What the commands need of a window: the busy cursor, the caption, the Save item and the
/// results pane. The commands get their input as a path; the window shows the dialogs.
class IHost
{
public:
    virtual ~IHost() = default;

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
