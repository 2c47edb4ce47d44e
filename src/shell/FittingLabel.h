#pragma once

#include <QLabel>

namespace lumicord {

/// A plain-text label that never draws past its own rectangle: its text is wrapped to the width
/// (inside a word too long for a line) and, when more lines remain than the height holds, the
/// last line shown ends in an ellipsis. `text()` stays the whole text.
class FittingLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittingLabel(QWidget *parent = nullptr);

    /// Returns the lines the label draws, joined by '\n'.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace lumicord
