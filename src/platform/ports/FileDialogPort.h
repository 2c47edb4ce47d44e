#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumicord {

/// One entry of a file dialog's type list, such as "Text" with the pattern "*.txt".
struct FileTypeFilter {
    QString name{};
    QStringList patterns{};
};

/// What a file or folder dialog shows.
struct FileDialogRequest {
    QString title{};
    QString startFolder{}; ///< empty: the user's home folder
    QString proposedName{}; ///< the name a save dialog suggests
    QList<FileTypeFilter> filters{}; ///< empty: any file can be chosen
};

/// Modal dialogs that let the user pick a file or a folder.
class FileDialogPort {
public:
    virtual ~FileDialogPort() = default;

    /// Returns the absolute path of the existing file chosen; none when the user cancels.
    virtual std::optional<QString> openFile(const FileDialogRequest &request) = 0;
    /// Returns the absolute path to save to (an existing file there was confirmed for
    /// replacing); none when the user cancels.
    virtual std::optional<QString> saveFile(const FileDialogRequest &request) = 0;
    /// Returns the absolute path of the folder chosen; none when the user cancels.
    virtual std::optional<QString> chooseFolder(const FileDialogRequest &request) = 0;
};

} // namespace lumicord
