#include "decode/PluginExtensions.h"

TPluginExtensions::TPluginExtensions(QStringList list)
    : List(std::make_shared<const QStringList>(std::move(list)))
{
}

void TPluginExtensions::Publish(QStringList list)
{
    auto published = std::make_shared<const QStringList>(std::move(list));
    std::lock_guard lock(Lock);
    List.swap(published);
    // The old list goes once the lock is let go, or later with its last reader.
}

std::shared_ptr<const QStringList> TPluginExtensions::Snapshot() const
{
    std::lock_guard lock(Lock);
    return List;
}
