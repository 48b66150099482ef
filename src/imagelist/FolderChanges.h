#pragma once

// The folder watch's events turned into the loader's two jobs: a rescan when
// names came or went, and a new decode of each file rewritten in place, as
// programs save: written and closed, or a new file renamed over the old one.
// A write still going on gives no event (only its close does), and a burst of
// events for one name gives one decode once the name has been quiet for
// Quiet. Pure, with the time given, so that it can be tested as tables.

#include <QString>
#include <QStringList>
#include <chrono>
#include <vector>

#include "platform/FolderWatch.h"

class TFolderChanges {
public:
    using TClock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Quiet{200};

    // The events of one read of the watch, in order, seen at now.
    void Note(const std::vector<TFolderEvent>& events, TClock::time_point now);
    // Whether names came or went since the last call.
    bool TakeNamesChanged();
    // The names rewritten and quiet for Quiet at now, each once, in the order
    // they were first rewritten.
    QStringList TakeRewritten(TClock::time_point now);
    // Forgets everything (another folder is watched).
    void Clear();

private:
    struct TPending {
        QString Name;
        TClock::time_point Last;
    };
    void Forget(const QString& name);
    void Touch(const QString& name, TClock::time_point now);

    std::vector<TPending> Rewrites;
    bool NamesChanged = false;
};
