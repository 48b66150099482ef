/*
 * Declares the main-view options page, a TfrmOptions subclass that fills its controls from the
 * shared TOption in LoadSettings and writes them back in SaveSettings. Four private functions each
 * return the widget for one tab, and AddCheck and ColorGroup help build check boxes and the colour
 * group. The background colour is kept as an int, BackColor, next to the label ShapeBackColor, and
 * SetBackColor takes a new value for it.
 */
#pragma once

#include "settings/OptionValues.h"
#include "settings/ui/TfrmOptions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

// The main-view page: display, colour management, prefetch, caption, drag
// settings, and the photo and browsing behaviours.
class TfrmMainView : public TfrmOptions {
public:
    TfrmMainView(TOption& option, QWidget* parent);
    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmMainView.Caption"; }

    // Static constexpr bounds that need no page instance, one pair each for the buffer count, the
    // drag-pixel fields and the thumbnail strip height.
    static constexpr TNumberRange BufferRange { 0, 10 };
    static constexpr TNumberRange DragPixelRange { 1, 200 };
    static constexpr TNumberRange ThumbStripRange { 64, 256 };

private:
    QWidget* PictureTab();
    QWidget* DetailTab();
    QWidget* Detail2Tab();
    QWidget* PhotosTab();
    QCheckBox* AddCheck(QVBoxLayout* layout, const char* object, const char* text);
    QWidget* ColorGroup(QWidget* tab);
    void SetBackColor(int color);

    QCheckBox *chkLoopList, *chkEnlargePicture, *chkNoCursorInFullScr, *chkResetZoom, *chkAutoRotate;
    QCheckBox* chkShowLoading;
    QComboBox *cbShrinkMode, *cmbDragSpeed;
    QLabel* ShapeBackColor;
    QSpinBox *edBufferCount, *edDragPixel, *edDragPixel2;
    QLineEdit* edCaptionFmt;
    QCheckBox* chkManageColor;
    QLineEdit* edMonitorProfile;
    QPushButton* btnMonitorProfile;
    QCheckBox *chkNaturalOrder, *chkDateTaken, *chkOrientAll, *chkFullResolution;
    QSpinBox* edThumbStripHeight;
    int BackColor = 0; // 0x00BBGGRR
};
