#include "librarylist/FakeFolderItemRow2.h"

#include "library/SongRiff.h"
#include "librarylist/LibraryRowModel.h"

namespace lumicord {

FakeFolderItemRow2::FakeFolderItemRow2()
    : mFields(RowField::Count)
{
}

FakeFolderItemRow2::FakeFolderItemRow2(TakenFields fields)
    : mFields(std::move(fields.list))
{
    mIsFolder = isKind(RowKind::Folder) || isKind(RowKind::Song);
}

RowNodePtr FakeFolderItemRow2::fromString(const QString &rowString)
{
    auto node = std::make_shared<FakeFolderItemRow2>();
    node->SetFromString(rowString);
    return node;
}

RowNodePtr FakeFolderItemRow2::fromFields(QStringList fields)
{
    // The list is taken as it is, each value only checked for a ";": a build of the list makes
    // thousands of nodes from rows whose values are clean already, and a list shared with other
    // rows stays shared unless a value must change.
    if (fields.size() != RowField::Count)
        fields.resize(RowField::Count);
    for (qsizetype i = 0; i < RowField::Count; ++i) {
        if (fields.at(i).contains(QLatin1Char(';')))
            fields[i].replace(QLatin1Char(';'), QLatin1Char(' '));
    }
    return std::make_shared<FakeFolderItemRow2>(TakenFields{std::move(fields)});
}

void FakeFolderItemRow2::InsertRowData(LibraryRowModel &list)
{
    // Cell 0 shows the name, field 0, and cell k field k: the row takes the fields as one shared
    // list, without a copy of each text.
    list.AddRowShowing(mFields, mIsFolder);
    const int row = list.LastIndex();
    if (mIsFolder)
        list.setRowPicture(row, QStringLiteral("FolderImage"));
    if (isKind(RowKind::SongRiff))
        list.setRowPicture(row, QStringLiteral("CloudIconImage"));
    else if (isKind(RowKind::Song))
        list.setRowPicture(row, QStringLiteral("SongIconImage"));
    else if (isKind(RowKind::LinkedFile))
        list.setRowFileIcon(row, list.linkedFileIconFor(*this));
    list.setCellTag(row, std::static_pointer_cast<FakeFolderItemRow2>(shared_from_this()));
}

QStringList FakeFolderItemRow2::GetRowData() const
{
    return mFields;
}

void FakeFolderItemRow2::SetFromString(const QString &rowString)
{
    SetFromFields(rowString.split(QLatin1Char(';')));
}

void FakeFolderItemRow2::SetFromFields(const QStringList &fields)
{
    const QString oldReference = mFields.at(RowField::FolderItemString);
    for (int i = 0; i < RowField::Count; ++i)
        mFields[i] = i < fields.size() ? rowStringValue(fields.at(i)) : QString();
    if (isKind(RowKind::Folder) || isKind(RowKind::Song))
        mIsFolder = true;
    if (mFields.at(RowField::FolderItemString) != oldReference)
        mReference = {};
}

QString FakeFolderItemRow2::field(int index) const
{
    return index >= 0 && index < RowField::Count ? mFields.at(index) : QString();
}

void FakeFolderItemRow2::setField(int index, const QString &value)
{
    replaceField(index, value);
}

QString FakeFolderItemRow2::replaceField(int index, QString value)
{
    if (index < 0 || index >= RowField::Count)
        return {};
    if (value.contains(QLatin1Char(';')))
        value = rowStringValue(value);
    if (index == RowField::FolderItemString && value != mFields.at(index))
        mReference = {};
    return std::exchange(mFields[index], std::move(value));
}

QString FakeFolderItemRow2::rowString() const
{
    return mFields.join(QLatin1Char(';'));
}

bool FakeFolderItemRow2::isKind(QLatin1StringView kind) const
{
    // Letter case is folded one code unit for one, so texts of other lengths never match; most
    // kinds asked about differ in length, and the text itself need not be read.
    const QString &value = mFields.at(RowField::Kind);
    return value.size() == kind.size() && value.compare(kind, Qt::CaseInsensitive) == 0;
}

} // namespace lumicord
