#pragma once

#include <QDialog>

#include "platform/ui/TextBinder.h"

class QSpinBox;

// The overview's custom size: the bounding box's width and height, each
// 30 to 500 pixels.
class TfrmOVOptionDlg : public QDialog {
public:
    explicit TfrmOVOptionDlg(QWidget* parent);

    QSpinBox* edW = nullptr;
    QSpinBox* edH = nullptr;

    static constexpr int Smallest = 30;
    static constexpr int Largest = 500;

private:
    TTextBinder Texts;
};
