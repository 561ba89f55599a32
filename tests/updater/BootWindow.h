#pragma once

// Helpers of the window tests: HEX files, the log's lines and colours, the message boxes.

#include "tests/support/NextDialog.h"
#include "tests/updater/HexFile.h"
#include "tests/updater/SimBoot.h"
#include "updater/BootMain.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <functional>
#include <memory>

constexpr int kWaitMs = 15000;

const QColor kLogBlue(0, 0, 255);
const QColor kLogRed(255, 0, 0);

inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = kWaitMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

inline QString WriteFile(const TSimBoot& sim, const QString& name, const QString& text)
{
    const QString path = sim.Path(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(text.toLatin1());
    return path;
}

inline QString WriteHexFile(const TSimBoot& sim, const QString& name, const QStringList& lines)
{
    return WriteFile(sim, name, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

struct TLogLine {
    QString Text;
    QColor Colour;
    bool operator==(const TLogLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TLogLine& line)
{
    return out << '"' << line.Text.toStdString() << "\" " << line.Colour.name().toStdString();
}

// The log's lines with their colours; blank lines have none. The empty line after the last
// message is left out.
inline QList<TLogLine> LogLines(const TFormBoot& form)
{
    QList<TLogLine> lines;
    const QTextDocument* document = form.RichEdit1->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QColor colour;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            colour = it.fragment().charFormat().foreground().color();
            break;
        }
        lines.append({block.text(), colour});
    }
    if (!lines.isEmpty() && lines.last().Text.isEmpty())
        lines.removeLast();
    return lines;
}

inline QStringList LogTexts(const TFormBoot& form)
{
    QStringList texts;
    for (const TLogLine& line : LogLines(form))
        texts.append(line.Text);
    return texts;
}

inline bool LogHas(const TFormBoot& form, const QString& text)
{
    return LogTexts(form).contains(text);
}

inline QMessageBox* Box(const TFormBoot& form, const QString& title)
{
    for (QMessageBox* box : form.findChildren<QMessageBox*>()) {
        if (box->isVisible() && box->windowTitle() == title)
            return box;
    }
    return nullptr;
}

// One window against the simulated bootloader, with injected device events.
class TBootFixture : public testing::Test {
protected:
    void SetUp() override { ExpectSimulatedLibrary(); }

    void TearDown() override
    {
        // Let boxes closed with deleteLater go before the window.
        Form.reset();
        QApplication::processEvents();
    }

    TFormBoot& Open()
    {
        Form = std::make_unique<TFormBoot>();
        Form->show();
        return *Form;
    }

    // Chooses a file of the given records.
    void Choose(const QStringList& lines, const QString& name = QStringLiteral("firmware.hex"))
    {
        FileName = WriteHexFile(Sim, name, lines);
        Form->OpenUpdateFile(FileName);
    }

    // Opens the window, chooses a file of the given records and plugs the bootloader in.
    TFormBoot& Update(const QStringList& lines)
    {
        Open();
        Choose(lines);
        Notifications.Arrive(BootName());
        return *Form;
    }

    QString BootName() const { return QStringLiteral("/dev/hidraw-sim-boot0"); }

    TFakeNotifications Notifications;
    TSimBoot Sim;
    std::unique_ptr<TFormBoot> Form;
    QString FileName;
};
