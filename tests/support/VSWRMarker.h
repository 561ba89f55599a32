#pragma once

// Where a VSWR scale's picture shows its marker. Header only: the support library links QtCore alone.

#include "ui/pages/VSWRScale.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <vector>

// The black columns of a pixel row above the bands, where only the frame lines and the marker are
// drawn.
inline std::vector<int> VSWRBlackColumns(const QImage& picture)
{
    constexpr int kRow = 2;
    std::vector<int> columns;
    for (int x = 0; picture.height() > kRow && x < picture.width(); ++x)
        if (picture.pixelColor(x, kRow) == QColor(Qt::black))
            columns.push_back(x);
    return columns;
}

// Those columns with the marker at the value: the two frame lines of one pixel and the marker's three.
inline std::vector<int> VSWRColumnsWithMarkerAt(const QImage& picture, double value)
{
    const TVSWRScaleGeometry g = TVSWRScaleGeometry::Compute(picture.width(), picture.height());
    const int x = g.X(value);
    std::vector<int> columns = {TVSWRScaleGeometry::kLeft, g.Length + TVSWRScaleGeometry::kLeft, x - 1, x, x + 1};
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return columns;
}
