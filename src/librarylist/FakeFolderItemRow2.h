#pragma once

#include "librarylist/ListRow2.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace lumicord {

/// The 22 fields of a library row, in the order of the row string.
struct RowField {
    enum : int {
        Name,
        CreationDate,
        FolderItemString,
        Kind,
        FlagColor,
        Genre,
        Key,
        Scale,
        Mode,
        ScaleDirection,
        Tempo,
        Complexity,
        Smoothness,
        Technique,
        Tuning,
        Capo,
        Length,
        Dynamics,
        NoteTypes,
        Mood,
        TonalCharacter,
        Keywords,
        Count
    };
};

/// The kinds of library rows (field 3), compared without regard to letter case.
namespace RowKind {
inline constexpr QLatin1StringView Folder{"Folder"};
inline constexpr QLatin1StringView Song{"Song"};
inline constexpr QLatin1StringView SongRiff{"SongRiff"};
inline constexpr QLatin1StringView LinkedFile{"LinkedFile"};
} // namespace RowKind

class FakeFolderItemRow2;
using RowNodePtr = std::shared_ptr<FakeFolderItemRow2>;

/// The node of one library row: its 22 field values.
///
/// The values are held as a list, and a ";" in a value is kept as a blank, so that joining them
/// with ";" always gives a row string that splits back into the same 22 values.
class FakeFolderItemRow2 : public ListRow2 {
public:
    /// Where the item reference (field 2) leads, as the library list last worked it out: the
    /// absolute path it names and, an alias followed, the item it stands for.
    struct ReferenceCache {
        bool itemKnown = false;
        QString itemPath;              ///< empty when the reference names nothing
        bool targetKnown = false;
        std::optional<QString> target; ///< none when the reference leads nowhere
        bool missingKnown = false;
        bool missing = false;          ///< a riff or linked file whose item cannot be found
    };

    FakeFolderItemRow2();

    /// A new node filled from a row string.
    static RowNodePtr fromString(const QString &rowString);
    /// A new node filled from field values in row-string order (missing ones empty, extra ones
    /// ignored, a ";" in a value made a blank); the list becomes the node's own.
    static RowNodePtr fromFields(QStringList fields);

    /// Adds the node's row at the list's insertion point, with its picture, its 22 cells and
    /// this node as the tag of its first cell.
    void InsertRowData(LibraryRowModel &list) override;

    /// The 22 field values in row-string order, in a new list.
    QStringList GetRowData() const override;

    /// Splits the text at every ";" into fields 0 to 21 (missing ones empty, extra ones ignored);
    /// kind "Folder" or "Song" makes the node a folder (never undone here).
    void SetFromString(const QString &rowString) override;

    /// Sets fields 0 to 21 from the list (missing ones empty), as SetFromString does.
    void SetFromFields(const QStringList &fields);

    /// The value of field `index` (0 to 21); empty for any other index.
    QString field(int index) const;
    /// The value of field `index` (0 to 21), as the node holds it.
    const QString &fieldText(int index) const { return mFields.at(index); }
    /// All the fields, as the list the node holds (a row shown shares it).
    const QStringList &fields() const { return mFields; }
    /// Sets field `index` (0 to 21); a ";" in the value becomes a blank.
    void setField(int index, const QString &value);
    /// setField(), giving back the value the field held.
    QString replaceField(int index, QString value);

    /// The row string: the 22 values joined by ";".
    QString rowString() const;

    /// Field 0, the name shown.
    QString name() const { return field(RowField::Name); }
    /// Field 2, the item reference.
    QString folderItemString() const { return field(RowField::FolderItemString); }
    /// Field 3, the kind.
    QString kind() const { return field(RowField::Kind); }
    /// True when the kind is `kind`, letter case ignored.
    bool isKind(QLatin1StringView kind) const;

    /// What is known of where field 2 leads; reset whenever field 2 changes.
    const ReferenceCache &referenceCache() const { return mReference; }
    /// Records where field 2 leads.
    void setReferenceCache(ReferenceCache cache) const { mReference = std::move(cache); }
    /// What is known of where field 2 leads, taken out of the node, which then knows nothing.
    ReferenceCache takeReferenceCache() const { return std::exchange(mReference, {}); }

    /// Marks the node as visited by the pass numbered `pass` (each pass takes a new number);
    /// false when it was visited by it already.
    bool markVisited(quint64 pass) const { return std::exchange(mVisitedBy, pass) != pass; }

private:
    struct TakenFields {
        QStringList list;
    };

public:
    /// A node holding `fields` as they are (fromFields makes one).
    explicit FakeFolderItemRow2(TakenFields fields);

private:
    QStringList mFields;
    mutable ReferenceCache mReference;
    mutable quint64 mVisitedBy = 0;
};

} // namespace lumicord
