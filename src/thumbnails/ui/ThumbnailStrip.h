#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

#include "thumbnails/ThumbnailCache.h"

class TThumbnailProvider;

// A row of the folder's thumbnails along the bottom of the window: the
// current picture is marked and kept in view, a click opens a picture
// (Opened), the wheel scrolls. Its height (64 to 256 pixels) sets the cells'
// size; thumbnails come from the large size above 128 device pixels.
class TThumbnailStrip : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int MinHeight = 64;
    static constexpr int MaxHeight = 256;

    explicit TThumbnailStrip(TThumbnailProvider& provider, QWidget* parent = nullptr);

    // The height it asks for (sizeHint), clamped to Min/MaxHeight.
    void SetStripHeight(int height);
    int StripHeightWanted() const { return StripHeight; }
    QSize sizeHint() const override;
    void SetFiles(const QStringList& paths, int current);
    void SetCurrent(int index);
    int Current() const { return CurrentIndex; }
    int FileCount() const { return int(Paths.size()); }
    QRect CellRect(int index) const; // in the viewport's coordinates
    // The thumbnails drawn: large once the cells' device pixels exceed the
    // normal size.
    TThumbSize ThumbSize() const;
    // Asks again for what it shows (a thumbnail was forgotten) and redraws.
    void Renew();

signals:
    void Opened(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

private:
    int CellSide() const;
    int IndexAt(QPoint point) const;
    void UpdateScrollRange();
    void KeepCurrentInView();
    void AskForVisible();

    TThumbnailProvider& Provider;
    QStringList Paths;
    int CurrentIndex = -1;
    int StripHeight = 96;
    TThumbSize AskedSize = TThumbSize::Normal; // of the cells last asked for
};
