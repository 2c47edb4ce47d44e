#pragma once

#include "platform/FileItems.h"

#include <QColor>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

namespace lumicord {

/// The persistent key-value store behind the preferences: key texts (compared without regard to
/// letter case) to value texts, kept in a text file of one "key TAB value" line per key.
///
/// An empty value is never stored: storing one removes the key. Every getter leaves the caller's
/// variable as it was when the key is missing, so callers set their default first. Changes stay in
/// memory until Save.
class NamedStrings {
public:
    NamedStrings() = default;
    /// Makes a store holding what `file` holds (nothing when it cannot be read).
    explicit NamedStrings(const QString &file);

    /// Replaces the whole content by the file's; an empty store when the file is empty or unreadable.
    /// A file that is there but cannot be read (no permission, not a file) is never written over:
    /// readProblem() says why it could not be read, and Save to it refuses.
    void Read(const QString &file);
    /// Why the file last read is there but could not be read; empty when it was read or is not there.
    QString readProblem() const { return mReadProblem; }
    /// Replaces the whole content by what the file text holds, as Read does; the file last used stays.
    void readContents(const QByteArray &contents);
    /// Writes the whole content to `file`, or to the file last read or saved when `file` is empty;
    /// returns the message to show when the file cannot be written, or when it is the file last
    /// read and that could not be read.
    FileResult Save(const QString &file = QString());
    /// The file last read, or last given to Save; empty when none.
    QString lastFileUsed() const { return mLastFileUsed; }

    /// Drops every key.
    void Clear();
    /// Removes the key, as storing an empty text does.
    void Clear(const QString &key);

    /// The text stored under the key, empty when it is missing.
    QString Value(const QString &key) const;
    /// Every key with its value, in the order in which the file lists them.
    QList<QPair<QString, QString>> Items() const;
    /// The separator of list elements in a value (TAB).
    static QChar Separator() { return QLatin1Char('\t'); }

    /// Stores the list, elements joined by TAB; an empty list or one empty element removes the key.
    /// Raises a RuntimeException, leaving the old value, when an element holds a TAB, a CR or an LF.
    void Set(const QString &key, const QStringList &values);
    /// Stores the text; the empty text removes the key.
    void Set(const QString &key, const QString &value);
    /// Stores the UTF-8 text (so that a literal is never taken for a Boolean).
    void Set(const QString &key, const char *value) { Set(key, QString::fromUtf8(value)); }
    /// Stores "true"; false removes the key.
    void Set(const QString &key, bool value);
    /// Stores the number as decimal text.
    void Set(const QString &key, double value);
    /// Stores the colour as six upper-case hexadecimal digits, red, green and blue.
    void Set(const QString &key, const QColor &value);
    /// Stores the item's absolute path as a file reference; an empty item removes the key.
    void Set(const QString &key, const QFileInfo &item);
    /// Stores the numbers as decimal texts joined by TAB; an empty list removes the key.
    void Set(const QString &key, const QList<double> &values);
    void Set(const QString &key, const QList<int> &values);
    void Set(const QString &key, const QList<float> &values);

    // Each getter sets its variable from the stored text and leaves it as it was when the key is missing.

    /// The stored text.
    void Get(const QString &key, QString &value) const;
    /// True exactly when the stored text is "true" in any letter case.
    void Get(const QString &key, bool &value) const;
    /// The number the text begins with (0 when none), cut to a 32-bit integer.
    void Get(const QString &key, int &value) const;
    /// The number the text begins with, 0 when none.
    void Get(const QString &key, double &value) const;
    /// Takes six hexadecimal digits only; any other text leaves the colour.
    void Get(const QString &key, QColor &value) const;
    /// The item the stored reference names; an empty item when the reference does not resolve.
    void Get(const QString &key, QFileInfo &item) const;
    /// The list elements (the text split at every TAB).
    void Get(const QString &key, QStringList &values) const;
    /// The list elements as numbers, converted as the single-number getters do.
    void Get(const QString &key, QList<double> &values) const;
    void Get(const QString &key, QList<int> &values) const;

    /// Stores a window's left, top, width and height under key + "_LeftTopWidthHeight".
    void SetWindowPos(const QString &key, const QRect &bounds);
    /// Moves `bounds` to the stored left and top and, when `resizable`, gives it the stored width
    /// and height; a missing element keeps its value.
    void GetWindowPos(const QString &key, QRect &bounds, bool resizable) const;

private:
    struct Entry {
        QString key;
        QString value;
    };

    QString mLastFileUsed;
    QString mReadProblem;
    QMap<QString, Entry> mItems; // keyed by the case-folded key
};

} // namespace lumicord
