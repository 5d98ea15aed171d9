// SPDX-License-Identifier: MIT
#pragma once

#include <QFileDialog>
#include <QString>

#include <optional>

namespace kelm
{

/// Tidies a file dialog of the window: the popup of its name completer closes with the
/// dialog (it stayed floating over the window after Enter), and, with clearSelection, its
/// views start without a selection each time it is shown (the file chosen last stayed
/// selected in an open dialog whose name field was empty).
void TidyFileDialog(QFileDialog& dialog, bool clearSelection);

/// The entry a dialog's answer stands for, as a path that EncodePath turns into the entry's
/// bytes. Qt decodes a name that is not UTF-8 lossily (U+FFFD for its odd bytes), so such an
/// answer names nothing: each of its components, from the root, that does not exist as
/// written is replaced by the entry of its folder that reads the same once decoded the way
/// Qt decodes it (a name that reads exactly so first, then the lowest bytes). A component
/// that nothing matches, and all after it, stay as written.
QString RealEntryPath(const QString& answer);

/// The user's documents folder, or the home folder while there is none: a dialog cannot
/// start in a folder that is missing.
QString DocumentsFolder();

/// Starts a dialog in a folder, proposing a name where one is given. Qt cannot enter a
/// folder whose path is not UTF-8: the dialog then starts in the nearest folder above it
/// that Qt can enter, and the proposed name holds the rest of the path, escaped bytes and
/// all, so that the answer keeps them.
void PresetDialog(QFileDialog& dialog, const QString& folder, const QString& name = {});

/// The first answer of a dialog that was accepted, through RealEntryPath.
std::optional<QString> ChosenPath(const QFileDialog& dialog);

/// Runs a dialog; its answer through ChosenPath, nothing when it was cancelled.
std::optional<QString> RunFileDialog(QFileDialog& dialog);

/// The window's file dialog. It accepts an answer whose entry exists only through
/// RealEntryPath, which Qt's own dialog refuses as "not found" (Qt lists no such entry
/// either), and asks before such a file is replaced, as Qt asks for the others.
class TFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override;
    void showEvent(QShowEvent* event) override;

private:
    /// The entry of the single answer where it exists only through RealEntryPath and is of
    /// the kind the dialog asks for.
    std::optional<QString> EntryThroughBytes() const;

    bool watching_ = false;
};

} // namespace kelm
