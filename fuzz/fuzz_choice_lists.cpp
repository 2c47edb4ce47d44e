// Fuzz target: the choice lists of the riff header's cells as the preferences file keeps them,
// read from the store into each cell's menu, and a choice added and removed.
#include "library/NamedStrings.h"
#include "library/Preferences.h"
#include "riffpage/HeaderChoices.h"
#include "services/ChoiceLists.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void useList(const QString &choices, Qt::CaseSensitivity cs)
{
    const QList<lumicord::PopupMenuItem> items = lumicord::headerChoiceItems(choices, QStringLiteral("Rock"), cs);
    for (const lumicord::PopupMenuItem &item : items)
        (void)lumicord::choiceEditingMenu(item.text, cs == Qt::CaseSensitive);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto store = std::make_unique<lumicord::NamedStrings>();
    store->readContents(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    lumicord::Preferences::setPrefs(std::move(store));
    // A choice typed by the user: the first stored value, filtered as the entry field filters it.
    const auto items = lumicord::Preferences::Prefs().Items();
    const QString typed = lumicord::filterChoiceText(items.isEmpty() ? QString() : items.first().second);
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) {
            useList(lumicord::GetCharacteristicStringForRowAndColumn(row, column), Qt::CaseInsensitive);
            lumicord::UpdateCharacteristicPreference(typed, row, column);
            lumicord::RemoveCharacteristicChoice(typed, row, column);
        }
    }
    for (int row = 1; row <= 3; ++row) {
        useList(lumicord::GetProgressionStringForRowAndColumn(row, 1), Qt::CaseSensitive);
        lumicord::UpdateProgressionPreference(typed, row);
        lumicord::RemoveProgressionChoice(typed, row, 1);
    }
    lumicord::Preferences::setPrefs(nullptr);
    return 0;
}
