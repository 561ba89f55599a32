#pragma once

// Whether the counters of a window show their whole numbers. Header only: the support library links
// QtCore alone.

#include "ui/controls/UpDownCounter.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <gtest/gtest.h>

#include <string>

// The width a line edit draws its text in: within its style's contents rectangle, inside its text
// margins and the 2 pixels a side that the line edit keeps free, and 1 pixel for the cursor behind
// the last character.
inline int TextAreaWidth(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).marginsRemoved(edit->textMargins());
    return contents.width() - 2 * 2 - 1;
}

// The counter's number box has room for its minimum and its maximum as the box writes them, in the
// box's font, and lies within the counter.
inline void ExpectShowsItsWholeRange(const TCustomUpDownCounter* counter, const std::string& name)
{
    const TNumberBox* box = counter->NumberBox();
    const auto* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr) << name;
    for (double limit : {box->minimum(), box->maximum()}) {
        const QString text = box->textFromValue(limit);
        EXPECT_GE(TextAreaWidth(edit), edit->fontMetrics().horizontalAdvance(text))
            << name << " cuts " << text.toStdString() << " (" << counter->width() << " px wide)";
    }
    const QRect boxAt(box->mapTo(counter, QPoint(0, 0)), box->size());
    EXPECT_TRUE(counter->rect().contains(boxAt)) << name << ": the number box sticks out of the counter";
}

// Every counter below root that is shown with it.
inline void ExpectCountersShowTheirWholeRange(const QWidget* root, const std::string& where)
{
    int checked = 0;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        const auto* counter = dynamic_cast<const TCustomUpDownCounter*>(widget);
        if (!counter || !counter->isVisibleTo(root))
            continue;
        ++checked;
        ExpectShowsItsWholeRange(counter, where + " " + counter->objectName().toStdString());
    }
    EXPECT_GT(checked, 0) << where << " shows no counter";
}

// Ranges of every kind, each at the counter's smallest width (the counter has a parent, which
// resizes it at once): whole and real numbers, negative ones, and no limits at all.
inline void ExpectEveryRangeShowsWholeAtTheSmallestWidth(TCustomUpDownCounter* counter)
{
    const struct {
        const char* name;
        TNumberBoxMode mode;
        uint8_t decimals;
        double min, max;
    } ranges[] = {
        {"0 to 511", nbmInteger, 0, 0, 511},
        {"0 to 2249", nbmInteger, 0, 0, 2249},
        {"-999 to 5", nbmInteger, 0, -999, 5},
        {"nine digits", nbmInteger, 0, 0, 999999999},
        {"0.0 to 50.0", nbmFloat, 1, 0, 50},
        {"-12.50 to 999.25", nbmFloat, 2, -12.5, 999.25},
        {"currency to 9999.99", nbmCurrency, 2, 0, 9999.99},
        {"no limits", nbmInteger, 0, 0, 0},
        {"0 to 9 again", nbmInteger, 0, 0, 9},
    };
    for (const auto& range : ranges) {
        counter->SetMode(range.mode);
        counter->SetDecimal(range.decimals);
        counter->SetMinValue(range.min);
        counter->SetMaxValue(range.max);
        counter->resize(1, counter->height());
        ExpectShowsItsWholeRange(counter, range.name);
    }
}
