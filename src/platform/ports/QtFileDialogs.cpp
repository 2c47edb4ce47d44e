/*
 * Turns a request into a modal QFileDialog and its outcome into one cleaned path, or none. The
 * three public methods differ only in the accept and file modes they hand to runFileDialog, which
 * does the rest.
 */
#include "platform/ports/QtFileDialogs.h"

#include "platform/ports/MessageBoxDialog.h"

#include <QDir>
#include <QFileDialog>

namespace lumicord {

namespace {

std::optional<QString> runFileDialog(const FileDialogRequest &request, QFileDialog::AcceptMode acceptMode,
                                     QFileDialog::FileMode fileMode)
{
    const QString start = request.startFolder.isEmpty() ? QDir::homePath() : request.startFolder;
    QFileDialog dialog(MessageBoxDialog::currentParent(), request.title, start);
    dialog.setAcceptMode(acceptMode);
    dialog.setFileMode(fileMode);
    // A folder dialog ignores the request's filters, as it lists no files to filter.
    if (fileMode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    else if (!request.filters.isEmpty())
        dialog.setNameFilters(fileDialogNameFilters(request.filters));
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    // A relative result is resolved against the start folder, while an absolute one is kept;
    // cleaning turns "/home/a/../b.txt" into "/home/b.txt".
    return QDir::cleanPath(QDir(start).absoluteFilePath(chosen.first()));
}

} // namespace

QStringList fileDialogNameFilters(const QList<FileTypeFilter> &filters)
{
    QStringList names;
    for (const FileTypeFilter &filter : filters) {
        // A type without patterns gets "*" and so matches every file. "Pictures" with "*.jpg" and
        // "*.png" becomes "Pictures (*.jpg *.png)".
        const QString patterns = filter.patterns.isEmpty() ? QStringLiteral("*") : filter.patterns.join(QLatin1Char(' '));
        names.append(QStringLiteral("%1 (%2)").arg(filter.name, patterns));
    }
    return names;
}

std::optional<QString> QtFileDialogs::openFile(const FileDialogRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

std::optional<QString> QtFileDialogs::saveFile(const FileDialogRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

std::optional<QString> QtFileDialogs::chooseFolder(const FileDialogRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen, QFileDialog::Directory);
}

} // namespace lumicord
