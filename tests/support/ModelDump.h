#pragma once

#include <QString>

// The device handler's device list and live state as text, one line per item, for comparing
// whole models in tests.
QString DumpModel();
