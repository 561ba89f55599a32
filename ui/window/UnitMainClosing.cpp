// Closing the window: the program's settings saved, or the user asked when they cannot be, and the
// window's part of the program let go.
#include "ui/window/UnitMain.h"

#include "core/commands/ContinuousCommands.h"
#include "core/SerialCom.h"
#include "ui/pages/FrameCommandLog.h"
#include "ui/pages/FrameSingleMessage.h"
#include "ui/pages/FrameUniversalCommand.h"
#include "ui/window/SerialComControl.h"

#include <QCloseEvent>

bool TFormMain::FormClose(bool LAsk)
{
    if (FClosed)
        return true;
    // Before anything is let go: a user who keeps the window keeps it working.
    if (!SaveAtClose(LAsk))
        return false;
    FClosed = true;
    FFrameUniversalCommand->SetSendCallBack({});
    FFrameSingleMessage->SetSendCallBack({});
    FFrameSingleMessage->OnNotSent = nullptr;
    FFrameSingleMessage->SkipViewKeys = nullptr;
    FFrameCommandLog->OnLogFailed = nullptr;
    FContCmd.reset();
    FSettings->Remove(this);
    TSettings::ReleaseInstance();
    FLanguage->Detach(this);
    TLanguage::ReleaseInstance();
    FErrorList->Detach(this);
    TErrorList::ReleaseInstance();
    TSerialCom* port = FSerCom->SerialCom();
    port->OnDataReceived = nullptr;
    port->OnOpen = nullptr;
    port->OnClose = nullptr;
    port->OnError = nullptr;
    TDeviceHandler::ReleaseInstance();
    FCom->Detach(this);
    if (FCom->SerialCom() == port)
        FCom->SetSerialCom(nullptr);
    TCommunication::ReleaseInstance();
    // Waits for a running queue's thread while serving its hand-offs: closing mid-queue cannot hang.
    FQueueHandler->Detach(this);
    TQueueHandler::ReleaseInstance();
    FRecentFiles.clear();
    return true;
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    if (!FormClose(true)) {
        event->ignore(); // kept open as it was: the next close asks again
        return;
    }
    QMainWindow::closeEvent(event);
}

bool TFormMain::SaveAtClose(bool LAsk)
{
    const QString path = QString::fromLatin1(TSettings::kDefaultFile);
    QString reason;
    if (FSettings->Save(path, &reason))
        return true;
    // The session's configuration goes with the window: the user may rather free space, or save it
    // elsewhere, and close again. A window destroyed without closing has nobody to ask.
    const QString failure = FileFailureText("SaveFailed", path) + QLatin1Char('\n') + reason;
    if (!LAsk) {
        qWarning("%s", qPrintable(failure));
        return true;
    }
    const QString closeAnyway = FLanguage->GetValue(QStringLiteral("Main"), QStringLiteral("CloseAnyway"));
    if (AskYesNo(this, "CloseQuestion", windowTitle(), failure + QStringLiteral("\n\n") + closeAnyway))
        return true;
    ShowFileFailure("SaveFailed", path, reason);
    return false;
}
