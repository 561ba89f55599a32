#pragma once

#include <QString>

#include <ostream>

struct TMessage;

// The device handler's device list and live state as text, one line per item, for comparing
// whole models in tests.
QString DumpModel();

// One scheduled message as text; gtest prints messages with it.
QString DumpMessage(const TMessage& m);
void PrintTo(const TMessage& m, std::ostream* os);
