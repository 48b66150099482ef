#pragma once

#include "settings/ui/TfrmOptions.h"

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
