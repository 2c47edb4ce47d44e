/*
 * Finds, in each beam group, the stretches of neighbouring members that lie under a further beam
 * line, and records the first and last member of each. Both public functions run the same walk and
 * differ only in the kind tested and the pair of lists filled.
 */
#include "transcription/layout/SecondaryBeamLines.h"

#include "transcription/layout/ElementKinds.h"

namespace lumicord {

namespace {

void addLinePairs(const QList<TranscriptionBeamGroupPtr> &groups, ElementKind lineKind,
                  QList<TranscriptionObjectPtr> TranscriptionBeamGroup::*starts,
                  QList<TranscriptionObjectPtr> TranscriptionBeamGroup::*ends)
{
    for (const TranscriptionBeamGroupPtr &group : groups) {
        // Tells whether the member before was under a line. Members 16th, 16th, 8th, 32nd give the
        // 16th line pairs (0, 1) and (3, 3), the second a stub.
        bool open = false;
        for (qsizetype i = 0; i < group->Element.size(); ++i) {
            const bool underLine = elementKinds(group->Element.at(i)->objectType).testFlag(lineKind);
            if (underLine && !open)
                ((*group).*starts).append(group->Element.at(i));
            else if (!underLine && open)
                ((*group).*ends).append(group->Element.at(i - 1));
            open = underLine;
        }
        // A stretch that reaches the last member has no later one to close it; without this the
        // end list would be one entry short.
        if (open)
            ((*group).*ends).append(group->Element.last());
    }
}

} // namespace

void AddSixteenthBarPlacementToBeamGroup(const QList<TranscriptionBeamGroupPtr> &groups)
{
    addLinePairs(groups, ElementKind::SixteenthLine, &TranscriptionBeamGroup::SixteenthLineStartElement,
                 &TranscriptionBeamGroup::SixteenthLineEndElement);
}

void AddThirtySecondBarPlacementToBeamGroup(const QList<TranscriptionBeamGroupPtr> &groups)
{
    addLinePairs(groups, ElementKind::ThirtySecondLine, &TranscriptionBeamGroup::ThirtysecondLineStartElement,
                 &TranscriptionBeamGroup::ThirtysecondLineEndElement);
}

} // namespace lumicord
