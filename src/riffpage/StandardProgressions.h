#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lumicord {

/// The built-in chord progressions the Progression menu offers.
namespace StandardProgressions {

/// The 8 category names in menu order.
const QStringList &categories();
/// The 51 records "category;display name;chords;modifiers;time signatures", each list 12 cells.
const QStringList &records();

/// A progression's three bands, ready to store in a riff.
struct Bands {
    QString chords;
    QString modifiers;
    QString timeSignatures;
};
/// The bands of the first record whose display name equals `name` exactly.
std::optional<Bands> find(const QString &name);

} // namespace StandardProgressions
} // namespace lumicord
