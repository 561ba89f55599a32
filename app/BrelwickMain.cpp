// Brelwick: the configuration program of Merivex AIS AtoN stations.
#include "ui/window/UnitMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int result = 0;
    {
        TFormMain window;
        window.show();
        result = app.exec();
    } // the window closes its part of the program before the application ends
    return result;
}
