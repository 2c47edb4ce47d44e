/*
 * Builds a modal alert and reports which of its buttons closed it. Callers add buttons after
 * construction, and each button's index is its place in the order of adding; the default and
 * Escape choices and the result of run() all use that index. A click stores its index in mPressed
 * and accepts the dialog, which ends the exec() inside run(). Escape and the close box arrive
 * through reject(), which turns them into a click when an Escape button is set.
 */
#include "platform/ports/MessageBoxDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lumicord {

namespace {

QStyle::StandardPixmap pixmapFor(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Caution:
        return QStyle::SP_MessageBoxWarning;
    case MessageIcon::Stop:
        return QStyle::SP_MessageBoxCritical;
    case MessageIcon::Note:
        break;
    }
    // Note shares this return with any value outside the enum, so an icon is always chosen.
    return QStyle::SP_MessageBoxInformation;
}

QLabel *textLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(360);
    return label;
}

} // namespace

QString withoutMnemonics(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

MessageBoxDialog::MessageBoxDialog(MessageIcon icon, const QString &title, const QString &message,
                                   const QString &explanation, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);

    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    auto *iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("icon"));
    iconLabel->setPixmap(style()->standardIcon(pixmapFor(icon), nullptr, this).pixmap(iconSize, iconSize));
    iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    QLabel *messageLabel = textLabel(message, QStringLiteral("message"), this);
    QFont bold = messageLabel->font();
    bold.setBold(true);
    messageLabel->setFont(bold);

    QLabel *explanationLabel = textLabel(explanation, QStringLiteral("explanation"), this);
    QFont smaller = explanationLabel->font();
    // A font sized in points reports a pixel size of -1, so the size is reduced in the unit the
    // font uses: 13 pixels become 11, 9 points become 7.5. The lower bound of 1 keeps the size
    // valid.
    if (smaller.pixelSize() > 0)
        smaller.setPixelSize(qMax(1, smaller.pixelSize() - 2));
    else
        smaller.setPointSizeF(qMax(1.0, smaller.pointSizeF() - 1.5));
    explanationLabel->setFont(smaller);
    explanationLabel->setVisible(!explanation.isEmpty());

    auto *texts = new QVBoxLayout;
    texts->addWidget(messageLabel);
    texts->addWidget(explanationLabel);
    texts->addStretch();

    auto *body = new QHBoxLayout;
    body->addWidget(iconLabel, 0, Qt::AlignTop);
    body->addLayout(texts, 1);

    mButtonBox = new QDialogButtonBox(this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(mButtonBox);
    // Keeps the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int MessageBoxDialog::addButton(const QString &caption, QDialogButtonBox::ButtonRole role)
{
    QPushButton *button = mButtonBox->addButton(withoutMnemonics(caption), role);
    // Return presses the default button wherever the focus is, as in the old alerts.
    button->setAutoDefault(false);
    // Taken before the append, so the first button gets 0; the lambda keeps its own copy.
    const int index = int(mButtons.size());
    mButtons.append(button);
    connect(button, &QPushButton::clicked, this, [this, index] {
        mPressed = index;
        accept();
    });
    return index;
}

void MessageBoxDialog::setDefaultButton(int index)
{
    for (int i = 0; i < mButtons.size(); ++i)
        mButtons[i]->setDefault(i == index);
    // An index out of range leaves no button marked as default and the focus where it was.
    if (index >= 0 && index < mButtons.size())
        mButtons[index]->setFocus();
}

void MessageBoxDialog::setEscapeButton(std::optional<int> index)
{
    mEscapeButton = index;
}

std::optional<int> MessageBoxDialog::run()
{
    // Clears the result of an earlier run, which a dismissal would otherwise return again.
    mPressed.reset();
    exec();
    return mPressed;
}

void MessageBoxDialog::reject()
{
    // The index is checked here rather than when set, so it may be set before its button is added.
    if (mEscapeButton && *mEscapeButton >= 0 && *mEscapeButton < mButtons.size()) {
        mButtons[*mEscapeButton]->click();
        return;
    }
    QDialog::reject();
}

QWidget *MessageBoxDialog::currentParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace lumicord
