// SPDX-License-Identifier: MIT
#include "ChartPicture.h"
#include "FileDialogs.h"
#include "kelm/app/SaveFolders.h"

#include "kelm/data/FileWriter.h"
#include "kelm/reports/Commands.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QWidget>

#include <stdexcept>

namespace kelm
{

namespace
{

// Turns a widget into PNG or SVG bytes and saves them under a name the user picks.
// TPictureSaver::Save runs the dialog and hands the path to SavePicture, which chooses the format
// by the file's ending and builds the whole picture in memory before writing. Failures travel as
// exceptions up to the Guard around Save.
const char* const NoPicture = "Рисунок не построен: у графика нет изображения";

} // namespace

QByteArray PngPicture(QWidget& widget)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The widget's own pixels: at a device pixel ratio of 2, twice as many each way. The
    // density says so (96 dots per inch a logical pixel), so that a viewer shows the picture
    // at its size on screen, sharp.
    QImage image = widget.grab().toImage();
    // PNG density is given per metre, and an inch is 0.0254 m: a ratio of 1 gives 3780 dots, a
    // ratio of 2 gives 7559.
    const int dots = qRound(image.devicePixelRatio() * 96 / 0.0254);
    image.setDotsPerMeterX(dots);
    image.setDotsPerMeterY(dots);
    // A widget with no pixels (never shown, or of no size) has no picture: an empty file
    // written for it would pass for one.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        throw std::runtime_error(NoPicture);
    return bytes;
}

QByteArray SvgPicture(QWidget& widget, const QString& title)
{
    // Checked first, because the generator would write a valid but blank drawing for a widget of
    // no size.
    if (widget.size().isEmpty())
        throw std::runtime_error(NoPicture);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(widget.size());
    // The view box equals the size, so one drawing unit is one logical pixel of the widget.
    generator.setViewBox(QRect(QPoint(0, 0), widget.size()));
    generator.setTitle(title);
    QPainter painter(&generator);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    // The generator completes the document only when painting ends, so bytes must not be returned
    // before this.
    painter.end();
    return bytes;
}

void SavePicture(QWidget& widget, const QString& path, const QString& title)
{
    // "Car.SVG" gives an SVG; any other ending gives a PNG, whatever filter was chosen in the
    // dialog.
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    SaveBytes(path, svg ? SvgPicture(widget, title) : PngPicture(widget));
}

void TPictureSaver::Save(QWidget& chart, const QString& title, const QString& view) const
{
    Guard([&] {
        TFileDialog dialog(chart.window());
        dialog.setObjectName(QStringLiteral("PictureDialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setWindowTitle(QStringLiteral("Сохранить рисунок"));
        const QString png = QStringLiteral("PNG (*.png)");
        const QString svg = QStringLiteral("SVG (*.svg)");
        dialog.setNameFilters({png, svg});
        dialog.setDefaultSuffix(QStringLiteral("png"));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, svg](const QString& filter) {
                             // The suffix is added to a name typed without one, so "Car" under the
                             // SVG filter becomes "Car.svg", and SavePicture then picks the
                             // matching format.
                             dialog.setDefaultSuffix(filter == svg ? QStringLiteral("svg")
                                                                   : QStringLiteral("png"));
                         });
        // SourceStem may be unset, and calling an empty function would throw. With the stem "Car"
        // and the view "методы" the proposal is "Car - методы.png"; without a stem it is
        // "методы.png".
        const QString stem = SourceStem ? SourceStem() : QString();
        PresetDialog(dialog, ProposedFolder(TSaveKind::Picture),
                     (stem.isEmpty() ? view : stem + QStringLiteral(" - ") + view) +
                         QStringLiteral(".png"));
        const std::optional<QString> path = RunDialog(dialog);
        if (!path)
            return;
        SavePicture(chart, *path, title);
        // Reached only when the write succeeded: an exception from SavePicture skips both the
        // remembered folder and the message.
        RememberSaved(TSaveKind::Picture, *path);
        TellWritten(*chart.window(), *path);
    });
}

QPushButton* SavePictureButton(QWidget& chart, const TPictureSaver& saver,
                               const std::function<QString()>& title, const QString& view,
                               const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QStringLiteral("SavePictureButton"));
    // The chart is the connection's context, so the click handler goes away with it. The saver is
    // copied, and title is asked at each click, so it can follow what the chart shows then.
    QObject::connect(button, &QPushButton::clicked, &chart,
                     [&chart, saver, title, view] { saver.Save(chart, title(), view); });
    return button;
}

} // namespace kelm
