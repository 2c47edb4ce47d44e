/*
 * Feeds both the picture list and the picture store from one joined list of element and strip
 * artwork, so the two agree on names and sizes.
 */
#include "transcription/render/TranscriptionPictures.h"

#include "transcription/render/Artwork.h"

namespace lumicord {

namespace {

QList<Artwork::Picture> allPictures()
{
    return Artwork::elementPictures() + Artwork::stripPictures();
}

} // namespace

QList<TranscriptionPictureInfo> transcriptionPictureList()
{
    QList<TranscriptionPictureInfo> list;
    for (const Artwork::Picture &picture : allPictures())
        list << TranscriptionPictureInfo{picture.name, picture.size, picture.anchor};
    return list;
}

void addTranscriptionPictures(PictureStore &store)
{
    // The joined list belongs to this call alone, so each drawing function can be moved out.
    for (Artwork::Picture &picture : allPictures())
        store.addPicture(picture.name, picture.size, std::move(picture.draw));
}

} // namespace lumicord
