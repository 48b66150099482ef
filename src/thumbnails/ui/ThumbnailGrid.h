#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

#include "thumbnails/GridNavigation.h"
#include "thumbnails/ThumbnailCache.h"

class TThumbnailProvider;

// The whole folder as a grid of thumbnails in the list's order. Arrows,
// Home/End and Page Up/Down move the selection (GridNavigation), a click
// selects, Enter or a double click opens the selected picture (Opened),
// Escape leaves without opening (Left). Only the rows in view, then the
// rows around them, are asked of the provider.
class TThumbnailGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TThumbnailGrid(TThumbnailProvider& provider, QWidget* parent = nullptr);

    // The folder's files in order, the selection on `current`.
    void SetFiles(const QStringList& paths, int current);
    const QStringList& Files() const { return Paths; }
    int Selected() const { return Current; }
    void Select(int index);
    TGridShape Shape() const;
    QRect CellRect(int index) const; // in the viewport's coordinates
    TThumbSize ThumbSize() const;    // the thumbnails drawn
    // Asks again for what it shows (a thumbnail was forgotten) and redraws.
    void Renew();

    static constexpr int CellWidth = 148;
    static constexpr int CellHeight = 168;

signals:
    void Opened(int index);
    void Left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

private:
    int IndexAt(QPoint point) const;
    int Columns() const;
    void UpdateScrollRange();
    void ScrollToSelection();
    void AskForVisible();

    TThumbnailProvider& Provider;
    QStringList Paths;
    int Current = -1;
    TThumbSize AskedSize = TThumbSize::Normal; // of the cells last asked for
};
