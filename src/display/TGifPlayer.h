#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <functional>
#include <vector>

class TGifAnimation;

// Plays an animation on the main thread: each frame, scaled to the target
// size, is handed to a drawing function for its delay divided by 1.2
// (played at 120 % speed), looping for ever whatever the file's loop count.
// Scaled frames are kept for the next loop while all of them fit the frame
// budget and the animation holds its frames; otherwise only the frame on
// screen is kept.
class TGifPlayer : public QObject {
public:
    static constexpr int SpeedPercent = 120;
    using TDrawFrame = std::function<void(const QImage& frame)>;

    // The animation must outlive the player.
    TGifPlayer(const TGifAnimation& animation, QSize size, TDrawFrame draw);

    void Start();  // from the first frame
    void Stop();
    // Shows the next frame now (what the timer does when a delay is over).
    void Advance();
    int CurrentFrame() const { return Current; }
    const QImage& CurrentFrameImage();
    static int PlayedDelay(int delayMs);

private:
    void Show();
    const QImage& Scaled(int frame);
    QImage Scale(int frame) const;

    const TGifAnimation& Animation;
    QSize Size;
    TDrawFrame Draw;
    std::vector<QImage> ScaledFrames;  // one per frame when kept, else empty
    QImage Shown;                      // the scaled frame on screen when not kept
    int ShownIndex = -1;
    QTimer Timer;
    int Current = 0;
};
