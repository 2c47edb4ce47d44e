#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace lumicord {

class PictureStore;

/// One picture of the transcription drawing: its name, its size in pixels at a device pixel ratio
/// of 1, and its anchor: the point of the picture that the drawing places on an element's point (or,
/// for flags, on the stem's end; for clefs, on the top staff line), which may lie outside the
/// picture. Pictures drawn by their top-left corner have none.
struct TranscriptionPictureInfo {
    QString name;
    QSize size;
    std::optional<QPoint> anchor;
};

/// Returns every picture of the transcription drawing: notes, heads, rests, bar lines and repeats,
/// frets, flags, ornaments, clefs, the setting controls and the palette banks.
QList<TranscriptionPictureInfo> transcriptionPictureList();

/// Adds every transcription picture to the store, each drawn on its first use.
void addTranscriptionPictures(PictureStore &store);

} // namespace lumicord
