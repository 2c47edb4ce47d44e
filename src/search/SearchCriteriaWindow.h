#pragma once

#include "search/SearchMatching.h"

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QList>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace lumicord {

class PictureStore;

/// The window in which the user states what to look for: a riff name, a date range picked on a
/// calendar, values of the 16 characteristics and of the 36 progression cells, flag colours and
/// keywords. It holds no search logic: Search hands what it holds to the search.
class SearchCriteriaWindow : public QDialog {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(const SearchCriteria &)> search; ///< Search pressed
        std::function<void()> cancel;                        ///< Cancel pressed, before the window closes
        std::function<void(QLineEdit &)> pickDate;           ///< a calendar button pressed for this field
    };

    SearchCriteriaWindow(const PictureStore &pictures, Handlers handlers, QWidget *parent = nullptr);

    QLineEdit *NameField = nullptr;
    QLineEdit *FromDateField = nullptr;
    QLineEdit *ToDateField = nullptr;
    QToolButton *DateFromButton = nullptr;
    QToolButton *DateToButton = nullptr;
    QList<QListWidget *> CharacteristicListbox; ///< 16 lists, by characteristic grid column then row
    QList<QListWidget *> ProgressionListbox;    ///< 36 lists: chords, variants, time signatures
    QListWidget *FlagFilterList = nullptr;
    QLineEdit *KeywordField = nullptr;
    QPushButton *SearchButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *ClearButton = nullptr;

    /// What the controls hold now.
    SearchCriteria criteria() const;
    /// Empties every field and takes every selection away; the lists keep their rows.
    void ClearSearchContents();

    /// The characteristic titles of the lists, by list index.
    static const QStringList &characteristicTitles();

    /// A caption drawn on the window's backdrop: its text as drawn (lines joined by '\n'), in the
    /// space beside its control, with the font that makes it fit there.
    struct Caption {
        QString text;
        QRect rect;
        QFont font;
        int flags = 0;
    };
    /// Returns the window's captions as its paint draws them.
    QList<Caption> captions() const;

    /// Cancels: the search toggle goes off and the window closes; nothing else changes.
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SearchButton_Action();

    Handlers mHandlers;
};

} // namespace lumicord
