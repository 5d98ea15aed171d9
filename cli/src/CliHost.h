// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/reports/Host.h"

#include <QStringList>

namespace kelm
{

/// The host of the matrix and hierarchy commands without a window: the open dialog answers
/// once with the path from the command line, the results pane is a list of lines.
class CliHost : public IHost
{
public:
    CliHost(QString dialogAnswer, QChar decimalSeparator);

    std::optional<QString> ChooseMatrixFile(const QString& title,
                                            const QString& initialFolder) override;
    QString ProgramFolder() const override;
    QChar DecimalSeparator() const override { return separator_; }

    void SetBusy(bool) override {}
    void SetCaption(const QString& caption) override { caption_ = caption; }
    void EnableSave() override {}

    void ClearPane() override { pane_.clear(); }
    void AppendLine(const QString& line) override { pane_.append(line); }
    void BeginUpdate() override {}
    void EndUpdate() override {}

    const QStringList& Pane() const { return pane_; }

private:
    std::optional<QString> answer_;
    QChar separator_;
    QString caption_;
    QStringList pane_;
};

} // namespace kelm
