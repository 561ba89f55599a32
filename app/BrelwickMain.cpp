// Brelwick: the configuration program of Merivex AIS AtoN stations.
#include "ui/window/UnitMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return TFormMain::Run();
}
