#include "transcription/bars/BarDivision.h"

#include "library/RiffSlot.h"
#include "transcription/bars/BarColumnIndex.h"
#include "transcription/bars/BarLines.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/bars/NoteValueTables.h"
#include "transcription/bars/PartWriter.h"
#include "transcription/model/TranscriptionObject.h"

#include <QVarLengthArray>

#include <algorithm>

namespace lumicord {

namespace {

/// Writes parts through the column index. A tied note of another row in the target column counts as
/// the continuation of a chord note only when its ties lead back to the column being cut: a tied note
/// whose tie comes from elsewhere belongs to other music, and joining it would pull that music
/// earlier in time.
class IndexedPartWriter final : public PartWriter {
public:
    IndexedPartWriter(RiffSlot &slot, BarColumnIndex &index)
        : mSlot(slot)
        , mIndex(index)
    {
    }

    void startColumn(const BarColumnIndex::Column &column) { mColumn = &column; }

    bool joinsTiedChord(int column, int row) const override
    {
        for (const TranscriptionObject *element : mIndex.elementsAt(column)) {
            if (element->IsTiedToPrevious && element->Row != row && continuesCutColumn(element->Row, column))
                return true;
        }
        return false;
    }

    void makeRoomAfter(int column) override { mIndex.makeRoomAfter(column); }

    void append(TranscriptionObjectPtr element) override
    {
        mIndex.add(element.get());
        mSlot.TranscriptionItem.append(std::move(element));
    }

private:
    static bool holdsRow(std::span<TranscriptionObject *const> elements, int row, bool tied)
    {
        return std::any_of(elements.begin(), elements.end(), [row, tied](const TranscriptionObject *element) {
            return element->Row == row && (element->IsTiedToPrevious || !tied);
        });
    }

    /// True when a note on the row sounds in the column being cut and is tied on, column by column,
    /// up to the column before the given one.
    bool continuesCutColumn(int row, int column) const
    {
        for (int before = column - 2; before > mColumn->column; before -= 2) {
            if (!holdsRow(mIndex.elementsAt(before), row, true))
                return false;
        }
        return holdsRow(mColumn->elements, row, false);
    }

    RiffSlot &mSlot;
    BarColumnIndex &mIndex;
    const BarColumnIndex::Column *mColumn = nullptr;
};

bool isTriplet(const TranscriptionObject &element)
{
    return element.objectType.contains(QLatin1String("Triplet"), Qt::CaseInsensitive);
}

/// One run of the pass. A cut changes only the column being walked and what lies right of it, so
/// instead of starting again from column 0 after each cut, the walk measures the cut column afresh
/// from the state it had on reaching it, which gives the same result.
class DivisionWalk {
public:
    DivisionWalk(RiffSlot &slot, bool cutAtBeats)
        : mSlot(slot)
        , mIndex(slot)
        , mWriter(slot, mIndex)
        , mCutAtBeats(cutAtBeats)
        , mUpper(slot.TranscriptionTimeSignatureUpper)
        , mBeatUnit(GetNoteTimeOfTimeSignatureDenominator(slot))
        , mBar(barLength(slot))
        , mDivision(cutAtBeats ? mBeatUnit : mBar)
    {
    }

    void run()
    {
        int previousColumn = -1;
        while (std::optional<BarColumnIndex::Column> column = mIndex.takeNext()) {
            // An empty column between adds nothing but ends a division that was exactly full.
            if (column->column > previousColumn + 1 && mCount.running == mDivision)
                mCount.running = 0;
            previousColumn = column->column;
            mWriter.startColumn(*column);
            const Count atStart = mCount;
            while (walkColumn(*column))
                mCount = atStart;
        }
        mIndex.finish();
    }

private:
    struct Count {
        qint64 running = 0; ///< time since the last division boundary
        qint64 inBar = 0;   ///< time since the start of the bar, counted from the last bar kind placed
    };

    /// Measures the column and cuts what crosses the next boundary; true when it cut something, and
    /// the column must be measured again.
    bool walkColumn(const BarColumnIndex::Column &column)
    {
        QVarLengthArray<int, 8> times;
        for (const TranscriptionObject *element : column.elements)
            times.append(GetNoteTimeInBar(*element));
        if (std::any_of(times.begin(), times.end(), [](int time) { return time < 0; })) {
            mCount = {}; // a bar kind the user placed starts a new bar
            return false;
        }
        const qint64 columnTime = std::max(0, *std::max_element(times.begin(), times.end()));
        const qint64 start = mCount.running;
        const qint64 startInBar = mCount.inBar % mBar;
        mCount.inBar = startInBar + columnTime;
        mCount.running += columnTime;
        if (mCount.running == mDivision)
            mCount.running = 0;
        if (mCount.running <= mDivision)
            return false;

        const qint64 beat = startInBar / mBeatUnit + 1;
        const bool endsWithinBar = startInBar + columnTime <= mBar;
        bool cut = false;
        for (qsizetype i = 0; i < times.size(); ++i) {
            TranscriptionObject &element = *column.elements[std::size_t(i)];
            const qint64 time = times[i];
            if (mCutAtBeats && !cut && start == 0 && columnTime <= (mUpper - beat + 1) * mDivision
                && time > mDivision && time == columnTime) {
                leaveWhole();
                return false;
            }
            // Triplets run across beats; across the bar line they are cut like any other note.
            if (isTriplet(element) && beat != mUpper && endsWithinBar) {
                if (cut)
                    return true;
                leaveWhole();
                return false;
            }
            if (start + time <= mDivision)
                continue;
            const qint64 fittingTime = mDivision - start;
            const std::span<const NotePart> split = splitTableRow(fittingTime);
            const FilledTime rest = fillTimeSpan(int(time - fittingTime));
            if (split.empty() || rest.unwritten != 0)
                continue;
            const std::optional<int> restColumn = writeSplitParts(mSlot, mWriter, element, split);
            if (!restColumn)
                continue;
            writeChainParts(mSlot, mWriter, {rest.parts.data(), std::size_t(rest.parts.size())}, *restColumn,
                            element.Row, typeSuffix(element.objectType));
            mCount.running = 0;
            cut = true;
        }
        if (cut)
            return true;
        leaveWhole();
        return false;
    }

    /// The column runs past the boundary and stays so: the count goes on in the division it ends in.
    void leaveWhole()
    {
        if (mCount.running > mDivision)
            mCount.running = (mCount.running - 1) % mDivision + 1;
    }

    RiffSlot &mSlot;
    BarColumnIndex mIndex;
    IndexedPartWriter mWriter;
    const bool mCutAtBeats;
    const qint64 mUpper;
    const qint64 mBeatUnit;
    const qint64 mBar;
    const qint64 mDivision;
    Count mCount;
};

} // namespace

void CalculateBarDivisionsInTranscription(RiffSlot &slot, bool cutAtBeats)
{
    RemoveBarLines(slot);
    if (barLength(slot) <= 0)
        return; // without a time signature there are no boundaries to cut at
    DivisionWalk(slot, cutAtBeats).run();
}

} // namespace lumicord
