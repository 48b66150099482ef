#pragma once

#include "settings/ui/TfrmOptions.h"

// The stand-in for a page the dialog's owner did not supply: the plug-ins'
// and the associations' pages need what only the main window has (the
// plug-ins, the program's path), and it supplies them by name. The stand-in
// shows a note and leaves the settings alone.
class TfrmOptionLater : public TfrmOptions {
public:
    TfrmOptionLater(TOption& option, QWidget* parent, const char* captionName);
    void LoadSettings() override {}
    void SaveSettings() override {}
    const char* CaptionName() const override { return Caption; }

private:
    const char* Caption;
};
