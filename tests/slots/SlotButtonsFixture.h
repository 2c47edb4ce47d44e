#pragma once

// A main window on fake ports showing a riff whose folder is a temporary folder, with slots
// appended directly and their controls made as the riff's opening makes them.

#include "../shell/ShellFixture.h"

#include "riffpage/RiffHeaderPainter.h"
#include "riffpage/RiffPageController.h"
#include "shell/Canvas.h"
#include "shell/SlotControls.h"
#include "transcription/render/TranscriptionPictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace lumicord::test {

struct SlotButtonsFixture : ShellFixture {
    SlotButtonsFixture()
    {
        addRiffPagePictures(pictures);
        addTranscriptionPictures(pictures);
        w().show();
        const QSize frameExtra = w().size() - w().centralWidget()->size();
        w().resize(QSize(1242, 843) + frameExtra);
        w().slotControls().CloseControlArraysOnStartup();
        w().state().ApplicationDocumentsFolder = library.path();
        riffFolder = library.filePath(QStringLiteral("1-Blues"));
        QDir().mkpath(riffFolder);
        riff->Name = QStringLiteral("Blues");
        riff->SongRiffFolder = riffFolder;
        w().state().SelectedSongRiff = riff;
    }

    /// Writes a file into the riff folder; returns its path.
    QString write(const QString &name, const QByteArray &bytes = QByteArray("x"))
    {
        const QString path = QDir(riffFolder).filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    /// Appends a slot of `type` for `file` (a name in the riff folder, or none) with its kind and
    /// file set before its controls are made, as the media appenders do.
    RiffSlot &append(const QString &type, const QString &file = QString(), int height = 118)
    {
        auto slot = std::make_shared<RiffSlot>();
        slot->Type = type;
        slot->Height = height;
        slot->RiffFile = riffFolder;
        if (!file.isEmpty())
            slot->SlotFile = QDir(riffFolder).filePath(file);
        if (type == QLatin1String("Transcription")) {
            slot->TranscriptionLineCount = 5;
            slot->TranscriptionClef = 1;
            slot->TranscriptionKey = 1;
            slot->TranscriptionTimeSignatureUpper = 4;
            slot->TranscriptionTimeSignatureLower = 4;
        }
        riff->Slot.append(slot);
        w().slotControls().CreateControlsForNewSlot();
        return *slot;
    }

    /// The riff folder's entries, sorted.
    QStringList listing() const { return QDir(riffFolder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }

    SlotControls &c() { return w().slotControls(); }
    void layout() { w().riffPage().LayoutSlotControls(); }
    /// The top of slot `index`'s band in the slot list.
    int top(int index) { return w().riffPage().FirstPixelOfSlot(*riff->Slot.at(index)); }
    int slotListWidth() { return w().controls().SlotList->width(); }

    QTemporaryDir library;
    QString riffFolder;
    SongRiffPtr riff = std::make_shared<SongRiff>();
};

} // namespace lumicord::test
