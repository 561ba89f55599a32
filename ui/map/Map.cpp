/*
 * Provides the map widget and its small helpers. TKXMap fills itself with a paint box and creates
 * a TMapThread worker bound to it. Marker, line, zoom, centre, display and tile-source calls are
 * forwarded to that worker. The worker's three callbacks become the widget's coordinate events,
 * each reading the worker's value at the time of the call. TPolyLine reports every change through
 * its callback, and TPaintBox hands painting and double clicks to its handlers. Resize and show
 * ask the worker for an update, and teardown detaches the worker before freeing it.
 */
#include "ui/map/Map.h"

#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

namespace {

constexpr int kMapWidth = 611;
constexpr int kMapHeight = 438;

} // namespace

// ---------------------------------------------------------------------------------------------
// TMarker, TPolyLine, TPaintBox

TMarker::TMarker()
    : ShowTimer(std::make_unique<QTimer>())
{
}

// Defined here, where QTimer is a complete type, so the unique_ptr can delete the timer.
TMarker::~TMarker() = default;

TPolyLine::TPolyLine(TCallBack callBack)
    : FCallBack(std::move(callBack))
{
}

void TPolyLine::Changed()
{
    // After ClearCallBack a change reports nothing.
    if (FCallBack)
        FCallBack();
}

void TPolyLine::SetTitle(const QString& value)
{
    FTitle = value;
    Changed();
}

void TPolyLine::SetColor(const QColor& value)
{
    FColor = value;
    Changed();
}

void TPolyLine::SetPoints(const QList<TLatLon>& value)
{
    FPoints = value;
    Changed();
}

void TPolyLine::AddPoint(double Lat, double Lon)
{
    AddPoint(TLatLon{Lat, Lon});
}

void TPolyLine::AddPoint(const TLatLon& point)
{
    FPoints.append(point);
    Changed();
}

bool TPolyLine::RemovePoint(int index)
{
    const bool valid = index >= 0 && index < FPoints.size();
    if (valid)
        FPoints.removeAt(index);
    Changed();
    return valid;
}

TPaintBox::TPaintBox(QWidget* parent)
    : QWidget(parent)
{
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    // Without a handler no painter is opened and nothing is drawn.
    if (!OnPaint)
        return;
    QPainter painter(this);
    OnPaint(painter);
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnDblClick)
        OnDblClick();
    // The handler runs first, then Qt's default handling of the double click.
    QWidget::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------------------------------------
// TKXMap

TKXMap::TKXMap(QWidget* parent)
    : QWidget(parent)
{
    resize(kMapWidth, kMapHeight);
    pbMain = new TPaintBox(this);
    pbMain->setObjectName(QStringLiteral("pbMain"));
    // The paint box covers the whole widget; resizeEvent keeps it that way.
    pbMain->setGeometry(rect());
    pbMain->OnDblClick = [this] { pbMainDblClick(); };
    // Each callback forwards only when the host has set the matching handler. A null marker is
    // never reported.
    FMapThread = std::make_unique<TMapThread>(
        pbMain,
        [this] {
            if (OnMouseCoordChanged) {
                const TLatLon c = FMapThread->MouseCoord();
                OnMouseCoordChanged(this, c.Lat, c.Lon);
            }
        },
        [this] {
            if (OnCenterCoordChanged) {
                const TLatLon c = FMapThread->Center();
                OnCenterCoordChanged(this, c.Lat, c.Lon);
            }
        },
        [this](TMarker* marker) {
            if (OnMarkerCoordChanged && marker)
                OnMarkerCoordChanged(this, marker);
        });
}

TKXMap::~TKXMap()
{
    // Mouse handling and painting end before the worker goes; the worker ends before the paint box.
    FMapThread->Detach();
    pbMain->OnDblClick = nullptr;
    FMapThread.reset();
}

QImage TKXMap::DefaultIcon()
{
    // Loaded from the Qt resource once, on the first call. Callers get copies of that image.
    static const QImage icon(QStringLiteral(":/map/MarkerPin.png"));
    return icon;
}

void TKXMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The paint box is resized first, so the worker's update sees the new size.
    pbMain->setGeometry(rect());
    MapResize();
}

void TKXMap::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A shown map asks for its tiles.
    FMapThread->Update();
}

void TKXMap::MapResize()
{
    FMapThread->Update();
}

void TKXMap::pbMainDblClick()
{
    if (OnDblClicked) {
        const TLatLon c = FMapThread->MouseCoord();
        OnDblClicked(this, c.Lat, c.Lon);
    }
}

void TKXMap::SetCenter(double Lat, double Lon)
{
    FMapThread->SetCenter({Lat, Lon});
}

TMarker* TKXMap::AddMarker(const QString& Title, const TLatLon& Position)
{
    const QImage icon = DefaultIcon();
    // Anchored at the bottom centre: for the 37 x 50 pin, that is (18, 50) by integer division.
    return FMapThread->AddMarker(Title, Position, QPoint(icon.width() / 2, icon.height()), icon);
}

TMarker* TKXMap::AddMarker(const QString& Title, const TLatLon& Position, const QImage& Icon)
{
    // Anchored at the middle: a 20 x 20 icon gives (10, 10).
    return FMapThread->AddMarker(Title, Position, QPoint(Icon.width() / 2, Icon.height() / 2), Icon);
}

TMarker* TKXMap::AddMarker(const QString& Title, const TLatLon& Position, const QPoint& Anchor, const QImage& Icon)
{
    return FMapThread->AddMarker(Title, Position, Anchor, Icon);
}

bool TKXMap::RemoveMarker(TMarker* marker)
{
    return FMapThread->RemoveMarker(marker);
}

void TKXMap::ClearMarkers()
{
    FMapThread->ClearMarkers();
}

TPolyLine* TKXMap::AddPolyLine(const QString& Title)
{
    return FMapThread->AddPolyLine(Title);
}

bool TKXMap::RemovePolyLine(TPolyLine* line)
{
    return FMapThread->RemovePolyLine(line);
}

void TKXMap::ClearPolyLines()
{
    FMapThread->ClearPolyLines();
}

int32_t TKXMap::ZoomLevel() const
{
    return FMapThread->ZoomLevel();
}

void TKXMap::SetZoomLevel(int32_t value)
{
    FMapThread->SetZoomLevel(value);
}

TLatLon TKXMap::Center() const
{
    return FMapThread->Center();
}

void TKXMap::SetCenter(const TLatLon& value)
{
    FMapThread->SetCenter(value);
}

QList<TMarker*> TKXMap::Markers() const
{
    return FMapThread->Markers();
}

QList<TPolyLine*> TKXMap::PolyLines() const
{
    return FMapThread->PolyLines();
}

bool TKXMap::ShowTitles() const
{
    return FMapThread->ShowTitles();
}

void TKXMap::SetShowTitles(bool value)
{
    FMapThread->SetShowTitles(value);
}

bool TKXMap::ShowCrossHair() const
{
    return FMapThread->ShowCrossHair();
}

void TKXMap::SetShowCrossHair(bool value)
{
    FMapThread->SetShowCrossHair(value);
}

bool TKXMap::DragMarker() const
{
    return FMapThread->DragMarker();
}

void TKXMap::SetDragMarker(bool value)
{
    FMapThread->SetDragMarker(value);
}

void TKXMap::SetTileSource(const TTileSource& value)
{
    FMapThread->SetTileSource(value);
}
