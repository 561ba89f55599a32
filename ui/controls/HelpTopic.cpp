#include "ui/controls/HelpTopic.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QStyle>
#include <QUrl>

namespace {
constexpr int kTitleLineInset = 2; // from the group's right edge

QString& ChosenFolder()
{
    static QString folder;
    return folder;
}

// Moves a help image to the right end of its group's title line whenever the group is resized.
class TTitleLinePin : public QObject {
public:
    explicit TTitleLinePin(QToolButton* image)
        : QObject(image)
        , FImage(image)
    {
        image->parentWidget()->installEventFilter(this);
        Place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == FImage->parentWidget())
            Place();
        return false;
    }

private:
    void Place()
    {
        FImage->move(FImage->parentWidget()->width() - FImage->width() - kTitleLineInset, 0);
        FImage->raise();
    }

    QToolButton* FImage;
};
} // namespace

void THelpTopic::PinToTitleLine(QToolButton* LImage)
{
    LImage->setFixedSize(kTitleLineImageSize, kTitleLineImageSize);
    new TTitleLinePin(LImage); // lives as long as the image
}

QString THelpTopic::Folder()
{
    if (!ChosenFolder().isEmpty())
        return ChosenFolder();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Help/");
}

void THelpTopic::SetFolder(const QString& LFolder)
{
    ChosenFolder() = LFolder.isEmpty() || LFolder.endsWith(QLatin1Char('/')) ? LFolder : LFolder + QLatin1Char('/');
}

void THelpTopic::Open(const QString& LTopic)
{
    const qsizetype hash = LTopic.indexOf(QLatin1Char('#'));
    const QString page = hash < 0 ? LTopic : LTopic.left(hash);
    const QString file = Folder() + page;
    if (!QFileInfo::exists(file))
        return;
    QUrl url = QUrl::fromLocalFile(file);
    if (hash >= 0)
        url.setFragment(LTopic.mid(hash + 1));
    QDesktopServices::openUrl(url);
}

QToolButton* THelpTopic::CreateButton(QWidget* parent, const QString& LName, const QString& LTopic)
{
    return CreateButton(parent, LName, [LTopic] { return LTopic; });
}

QToolButton* THelpTopic::CreateButton(QWidget* parent, const QString& LName, const std::function<QString()>& LTopic)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(LName);
    button->setIcon(button->style()->standardIcon(QStyle::SP_TitleBarContextHelpButton));
    button->setAutoRaise(true);
    // An image to click, as in the designed form: no stop of the Tab key, where it shows no focus.
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, button, [LTopic] { Open(LTopic()); });
    return button;
}
