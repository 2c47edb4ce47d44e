#pragma once

#include "platform/ports/FileDialogPort.h"

namespace lumicord {

/// File and folder dialogs of the desktop, modal over the active window.
class QtFileDialogs final : public FileDialogPort {
public:
    std::optional<QString> openFile(const FileDialogRequest &request) override;
    std::optional<QString> saveFile(const FileDialogRequest &request) override;
    std::optional<QString> chooseFolder(const FileDialogRequest &request) override;
};

/// Returns the name filters a file dialog shows for `filters`, such as "Text (*.txt)".
QStringList fileDialogNameFilters(const QList<FileTypeFilter> &filters);

} // namespace lumicord
