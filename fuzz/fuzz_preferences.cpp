// Fuzz target: the preferences file, read into the store and then through every getter that reads
// a value from text (file references have a target of their own).
#include "library/NamedStrings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lumicord::NamedStrings store;
    store.readContents(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const auto &[key, value] : store.Items()) {
        bool flag = false;
        int whole = 0;
        double number = 0;
        QColor colour;
        QStringList texts;
        QList<double> numbers;
        QList<int> wholes;
        store.Get(key, flag);
        store.Get(key, whole);
        store.Get(key, number);
        store.Get(key, colour);
        store.Get(key, texts);
        store.Get(key, numbers);
        store.Get(key, wholes);
        // Window positions are read back from keys ending in the position suffix.
        const QString suffix = QStringLiteral("_LeftTopWidthHeight");
        if (key.endsWith(suffix, Qt::CaseInsensitive)) {
            // A window's own bounds before its stored place is applied.
            QRect bounds(10, 20, 700, 500);
            store.GetWindowPos(key.chopped(suffix.size()), bounds, true);
            bounds = QRect(10, 20, 700, 500);
            store.GetWindowPos(key.chopped(suffix.size()), bounds, false);
        }
    }
    return 0;
}
