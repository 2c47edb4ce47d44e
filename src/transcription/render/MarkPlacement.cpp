#include "transcription/render/MarkPlacement.h"

#include "transcription/render/InkExtent.h"

#include "shell/PictureStore.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumicord {

namespace {

// A head on the element's point covers x − 6 to x + 7 and y − 5 to y + 5; a head on the far side
// of the stem lies 14 pixels over.
constexpr int HeadLeft = -6;
constexpr int HeadTop = -5;
constexpr int HeadWidth = 14;
constexpr int HeadHeight = 11;
// The white kept between two accidentals, or an accidental and a head.
constexpr int Gap = 1;

struct AccidentalKind {
    bool TranscriptionObject::*set;
    const char *picture;
    QPoint offset; // the usual place of the picture's corner from the element's point
};

constexpr AccidentalKind Accidentals[] = {
    {&TranscriptionObject::IsSharp, "SharpImage", {-25, -20}},
    {&TranscriptionObject::IsFlat, "FlatImage", {-20, -20}},
    {&TranscriptionObject::IsNatural, "NaturalImage", {-15, -15}},
};

bool hasHead(const TranscriptionObject &e)
{
    return e.objectType.contains(QLatin1String("Note"), Qt::CaseInsensitive)
        && !NoteTypeDoesNotHaveAUserDefinedRow(e.objectType);
}

bool touches(const QRect &a, const QRect &b)
{
    return a.adjusted(-Gap, 0, Gap, 0).intersects(b);
}

} // namespace

QRect inkBounds(const QImage &picture)
{
    if (picture.isNull())
        return {};
    static QMutex mutex;
    static QHash<qint64, QRect> known;
    const QMutexLocker lock(&mutex);
    const auto found = known.constFind(picture.cacheKey());
    if (found != known.constEnd())
        return *found;
    const QRect shown = shownPixels(picture, 64);
    QRect ink;
    if (!shown.isEmpty()) {
        const double ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1.0;
        const auto scaled = [ratio](int v) { return int(std::floor(v / ratio)); };
        ink = QRect(QPoint(scaled(shown.left()), scaled(shown.top())),
                    QPoint(scaled(shown.right()), scaled(shown.bottom())));
    }
    // Pictures made afresh get new keys: keep the table from growing without end.
    if (known.size() >= 1024)
        known.clear();
    known.insert(picture.cacheKey(), ink);
    return ink;
}

int rowY(int row, int rowZeroY, int lineSpacing)
{
    const double y = double(rowZeroY) - double(qint64(row) * lineSpacing) * 0.5;
    return int(std::clamp(std::trunc(y), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

std::vector<PlacedAccidental> placeChordAccidentals(const PictureStore &pictures,
                                                    const TranscriptionColumnIndex &columns, int column, int x,
                                                    int rowZeroY, int lineSpacing)
{
    std::vector<PlacedAccidental> wanted;
    std::vector<QRect> taken;
    const bool stemsDown = columns.isNoteColumnInverted(column);
    for (const TranscriptionObjectPtr *member : columns.elementsAt(column)) {
        const TranscriptionObject &e = **member;
        const int y = rowY(e.Row, rowZeroY, lineSpacing);
        if (hasHead(e)) {
            int left = x + HeadLeft;
            if (columns.isNoteHeadDisplaced(e.Row, column))
                left += stemsDown ? -DisplacedHeadShift : DisplacedHeadShift;
            taken.emplace_back(left, y + HeadTop, HeadWidth, HeadHeight);
        }
        for (const AccidentalKind &kind : Accidentals) {
            if (!(e.*kind.set))
                continue;
            PlacedAccidental a;
            a.element = &e;
            a.picture = QString::fromLatin1(kind.picture);
            a.topLeft = QPoint(x, y) + kind.offset;
            a.ink = inkBounds(pictures.picture(a.picture)).translated(a.topLeft);
            wanted.push_back(a);
        }
    }
    if (wanted.empty())
        return wanted;

    // Highest first, then lowest, then the second highest, and so on inwards.
    std::stable_sort(wanted.begin(), wanted.end(), [](const PlacedAccidental &a, const PlacedAccidental &b) {
        return a.element->Row > b.element->Row;
    });
    std::vector<PlacedAccidental> order;
    order.reserve(wanted.size());
    for (std::size_t high = 0, low = wanted.size(); high < low;) {
        order.push_back(wanted[high++]);
        if (high < low)
            order.push_back(wanted[--low]);
    }

    for (PlacedAccidental &a : order) {
        if (a.ink.isEmpty())
            continue;
        // Leftwards past whatever it touches, until it touches nothing.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRect &other : taken) {
                if (!touches(a.ink, other))
                    continue;
                const int shift = a.ink.right() - (other.left() - Gap - 1);
                a.ink.translate(-shift, 0);
                a.topLeft.rx() -= shift;
                moved = true;
            }
        }
        taken.push_back(a.ink);
    }
    return order;
}

} // namespace lumicord
