/*
 * Chooses and paints the pictures of the bar-line, beam and beat-split settings, and computes
 * where the tool palette's cells lie. Each Draw function turns its setting into an optional
 * picture name, then passes that, its own x and the button state to one shared routine that paints
 * the layers in order. No state is kept between calls except one cached empty picture.
 */
#include "transcription/render/ControlPictures.h"

#include "shell/PictureStore.h"
#include "transcription/render/TranscriptionCanvas.h"

#include <initializer_list>

namespace lumicord {

namespace {

constexpr int FirstCellX = 22;

std::optional<QString> pictureOfValue(int value, std::initializer_list<const char *> pictures)
{
    // The setting indexes the list directly, so the order of the names is the mapping and both
    // ends are checked first: with two pictures, -1 and 2 give no name.
    if (value < 0 || value >= int(pictures.size()))
        return std::nullopt;
    return QString::fromLatin1(pictures.begin()[value]);
}

// The three grouping settings are one routine with their own x and pictures.
void drawSettingControl(TranscriptionCanvas &g, const PictureStore &pictures, int x, int stripTop,
                        const std::optional<QString> &picture, SettingButtonState button)
{
    // Painted first, since the overlays below must lie on top; a value without a picture still
    // gets them.
    g.drawPicture(picture ? pictures.picture(*picture) : emptySettingPicture(), QPoint(x, stripTop));
    if (!button.enabled)
        g.drawPicture(pictures.picture(QStringLiteral("TranscriptionGenericDisabledImage")), QPoint(x, stripTop));
    // Independent of the disabled overlay, so both can show; for the bar setting the mark lands at
    // x 257 + 32 = 289.
    if (button.pressed) {
        g.drawPicture(pictures.picture(QStringLiteral("TranscriptionGenericPopupPressedImage")),
                      QPoint(x + EditingStrip::PressedMarkOffset, stripTop));
    }
}

} // namespace

QRect EditingStrip::toolPaletteCellRect(int cell)
{
    // Cells count from 1: cell 12 starts at 22 + 37 × 11 = 429 and covers 36 pixels, leaving one
    // pixel between neighbours that belongs to no cell.
    return QRect(FirstCellX + ToolPaletteCellPitch * (cell - 1), ButtonTop, ToolPaletteCellWidth, ButtonHeight);
}

std::optional<QString> barControlPictureName(int setting)
{
    return pictureOfValue(setting, {"TranscriptionBarControlAutoImage", "TranscriptionBarControlManualImage"});
}

std::optional<QString> beamControlPictureName(int setting)
{
    return pictureOfValue(setting, {"TranscriptionBeamControlUnbeamedImage", "TranscriptionBeamControlBeatImage",
                                    "TranscriptionBeamControlHalfBarImage"});
}

std::optional<QString> beatControlPictureName(int setting)
{
    return pictureOfValue(setting, {"TranscriptionBeatControlUnsplitImage", "TranscriptionBeatControlSplitImage"});
}

QImage emptySettingPicture()
{
    static const QImage empty = [] {
        QImage image(EditingStrip::SettingPictureWidth, EditingStrip::SettingPictureHeight,
                     QImage::Format_ARGB32_Premultiplied);
        // A new QImage of a given size holds uninitialised pixels, so without this fill garbage
        // would be drawn.
        image.fill(Qt::transparent);
        return image;
    }();
    return empty;
}

void DrawTranscriptionBarControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop, int setting,
                                 SettingButtonState button)
{
    drawSettingControl(g, pictures, EditingStrip::BarControlX, stripTop, barControlPictureName(setting), button);
}

void DrawTranscriptionBeamControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop, int setting,
                                  SettingButtonState button)
{
    drawSettingControl(g, pictures, EditingStrip::BeamControlX, stripTop, beamControlPictureName(setting), button);
}

void DrawTranscriptionBeatControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop, int setting,
                                  SettingButtonState button)
{
    drawSettingControl(g, pictures, EditingStrip::BeatControlX, stripTop, beatControlPictureName(setting), button);
}

} // namespace lumicord
