#pragma once

// Fixture for the counter tests: a shown counter whose change notifications are counted.

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

template <class TCounter>
class TCounterTest : public testing::Test {
protected:
    void SetUp() override
    {
        FCounter = std::make_unique<TCounter>();
        FCounter->OnChanged = [this](QObject* sender) {
            EXPECT_EQ(sender, FCounter.get());
            ++FChanges;
        };
        FCounter->show();
    }

    // The notifications since the last call.
    int Changes()
    {
        const int n = FChanges;
        FChanges = 0;
        return n;
    }

    // Turns the wheel over the number box (or elsewhere over the counter).
    void Wheel(int distance, QWidget* over = nullptr)
    {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, distance), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over ? over : FCounter->NumberBox(), &event);
    }

    std::unique_ptr<TCounter> FCounter;
    int FChanges = 0;
};
