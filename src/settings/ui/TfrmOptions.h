#pragma once

#include <QWidget>

#include "platform/ui/TextBinder.h"

class TOption;

// A page of the options dialog: it fills its controls from the settings
// when the dialog builds it, and writes them back only when the dialog is
// confirmed.
class TfrmOptions : public QWidget {
public:
    TfrmOptions(TOption& option, QWidget* parent) : QWidget(parent), Option(option) {}

    virtual void LoadSettings() = 0;
    virtual void SaveSettings() = 0;
    // The name of the page's caption text, shown in the dialog's header.
    virtual const char* CaptionName() const = 0;

    int PageIndex = -1;

protected:
    TOption& Option;
    TTextBinder Texts;
};
