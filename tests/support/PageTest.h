#pragma once

// Fixture for the tests of one page outside the window: a work folder with the shipped texts, the
// English language selected, and the device handler the page edits. Header only: the support
// library links QtCore alone.

#include "core/DeviceHandler.h"
#include "core/Language.h"
#include "tests/support/WorkFolder.h"

#include <gtest/gtest.h>

class TPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        FHandler = TDeviceHandler::GetInstance();
        FLanguage = TLanguage::GetInstance();
        FLanguage->SetLanguagePath(QStringLiteral("lang"));
        FLanguage->SetLanguage(QStringLiteral("English"));
    }
    void TearDown() override
    {
        TLanguage::ReleaseInstance();
        TDeviceHandler::ReleaseInstance();
    }

    TWorkFolder FFolder;
    TDeviceHandler* FHandler = nullptr;
    TLanguage* FLanguage = nullptr;
};
