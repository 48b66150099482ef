#pragma once

#include <QStringList>
#include <QWidget>

// The information overlay's box: its lines on a translucent dark panel,
// laid over the image area. It takes no mouse input, so dragging and the
// gestures work through it; its lines are its accessible description.
class TInfoOverlayBox : public QWidget {
public:
    explicit TInfoOverlayBox(QWidget* parent);

    // The lines shown; the box takes the size they need.
    void SetLines(const QStringList& lines);
    const QStringList& Lines() const { return FLines; }

    // The panel's colour: black at this alpha over the picture.
    static constexpr int PanelAlpha = 150;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList FLines;
};
