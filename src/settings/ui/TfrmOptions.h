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

// A page whose controls come with a later piece of the program: it shows a
// note and leaves the settings alone.
class TfrmOptionLater : public TfrmOptions {
public:
    TfrmOptionLater(TOption& option, QWidget* parent, const char* captionName);
    void LoadSettings() override {}
    void SaveSettings() override {}
    const char* CaptionName() const override { return Caption; }

private:
    const char* Caption;
};
