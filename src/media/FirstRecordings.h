#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <utility>

namespace lumicord {

/// The riff folder's first recording: of its files whose type is a QuickTime movie, AIFF, MP3 or
/// WAV, the one with the lowest leading number; an empty path when there is none or the folder
/// cannot be read.
QString firstRecordingIn(const QString &folder);

/// The first recordings of riff folders, remembered per folder while its entries stay as they
/// were, so that the collage asks the disk for one status per riff instead of a listing. A folder
/// is known by its device and inode, which a rename or renumbering keeps, and its entries by its
/// modification time, which every entry added, removed or renamed in it moves on. What a folder
/// changed in the last seconds is not remembered: another change within the same tick of the
/// file system's clock would leave its time as it was.
class FirstRecordings {
public:
    /// The folder's first recording, as firstRecordingIn gives it.
    QString of(const QString &folder);
    /// How many folders are remembered.
    qsizetype size() const { return mKnown.size(); }

private:
    struct Known {
        std::int64_t modifiedNs = 0;
        QString name; ///< the recording's file name in the folder, empty for none
    };
    QHash<std::pair<std::uint64_t, std::uint64_t>, Known> mKnown;
};

} // namespace lumicord
