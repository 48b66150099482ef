#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

// The ".ext" entries that the enabled image-input plug-ins declare. The
// plug-ins load on a thread of their own while the loader thread already
// classifies files, so the list is never changed in place: a whole new list
// is published under a lock, and readers take a shared snapshot that stays
// as it is for as long as they hold it.
class TPluginExtensions {
public:
    explicit TPluginExtensions(QStringList list = {});
    TPluginExtensions(const TPluginExtensions&) = delete;
    TPluginExtensions& operator=(const TPluginExtensions&) = delete;

    void Publish(QStringList list);
    // Never null.
    std::shared_ptr<const QStringList> Snapshot() const;

private:
    mutable std::mutex Lock;
    std::shared_ptr<const QStringList> List;
};
